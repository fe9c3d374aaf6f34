/*
 * Uses the shared drive without homing or seeker; the spin is stopped because drive follows the
 * nose, and a turning nose would bend the path.
 */
#include "combat/MoverMissile.h"

#include "physics/Body.h"

TS_COMPONENT(MoverMissile) {
    MissileMoverBase::DescribeMissile(t);
}

void MoverMissile::fixedUpdate() {
    ts::Body* body = drivenBody();
    if (!body)
        return;
    drive(*body);
    body->setAngularVelocity(ts::Vec3(0.0f));
}

void MoverMissile::update() {
    nearEndDetonation();
}
