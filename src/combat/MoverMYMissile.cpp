#include "combat/MoverMYMissile.h"

#include "platform/Body.h"
#include "platform/Engine.h"

TS_COMPONENT(MoverMYMissile) {
    MissileMoverBase::DescribeMissile(t);
}

void MoverMYMissile::fixedUpdate() {
    ts::Body* body = drivenBody();
    if (!body)
        return;
    drive(*body);
    if (speed < maxSpeed)
        speed += acceleration * engine().time().fixedDeltaTime;
}

void MoverMYMissile::update() {
    nearEndDetonation();
    home();
    if (seeker)
        seek();
}

void MoverMYMissile::home() {
    const ts::Object* followed = target.get();
    if (!followed)
        return;
    turnTowards(followed->position() + followed->up() * kAimAbove);
    // The lost check looks at the target itself, not the aim point.
    if (!ahead(followed->position()))
        target.reset();
}
