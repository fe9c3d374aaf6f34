/*
 * Sets a round's removal once, then keeps its nose and its velocity in line at each physics step.
 * The propelled flag decides which one follows: the velocity follows the nose, or the nose follows
 * the velocity.
 */
#include "combat/MoverBullet.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/Body.h"

TS_COMPONENT(MoverBullet) {
    WeaponBase::DescribeBase(t);
    t.field("lifetime", &MoverBullet::lifetime);
    t.field("speed", &MoverBullet::speed);
    t.field("maxSpeed", &MoverBullet::maxSpeed);
    t.field("acceleration", &MoverBullet::acceleration);
}

void MoverBullet::start() {
    scene().destroy(&object(), static_cast<float>(lifetime));
}

void MoverBullet::fixedUpdate() {
    ts::Body* body = object().getComponent<ts::Body>();
    if (!body)
        return;
    if (propelled) {
        body->setVelocity(object().forward() * speed * engine().time().fixedDeltaTime);
    } else {
        const ts::Vec3 heading = ts::Normalized(body->velocity());
        // A round at rest has no heading to look along, so it keeps its rotation.
        if (heading != ts::Vec3(0.0f))
            body->setRotation(ts::LookRotation(heading, object().up()));
    }
    if (speed < maxSpeed)
        speed += acceleration * acceleration;
}
