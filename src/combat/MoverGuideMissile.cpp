/*
 * Takes its first target by name at the start, then steers at a point offset from it; the loss
 * check uses that same point, not the target's own position.
 */
#include "combat/MoverGuideMissile.h"

#include "engine/Scene.h"
#include "physics/Body.h"

TS_COMPONENT(MoverGuideMissile) {
    MissileMoverBase::DescribeMissile(t);
}

void MoverGuideMissile::start() {
    MissileMoverBase::start();
    target = scene().find("Player");
}

void MoverGuideMissile::home() {
    const ts::Object* followed = target.get();
    if (!followed)
        return;
    const ts::Vec3 aim = followed->position() + kAimOffset;
    turnTowards(aim);
    if (ahead(aim))
        return;
    target.reset();
    // Stops any leftover spin, which would go on turning the missile once homing no longer
    // corrects it.
    if (ts::Body* body = object().getComponent<ts::Body>())
        body->setAngularVelocity(ts::Vec3(0.0f));
}
