/*
 * Spawns a missile in a frame where the switch is on, a launch point exists and the last launch is
 * long enough ago.
 */
#include "enemies/ShootGuideMissile.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(ShootGuideMissile) {
    t.field("launchPoint", &ShootGuideMissile::launchPoint);
    t.field("missileTemplate", &ShootGuideMissile::missileTemplate);
    t.field("fireInterval", &ShootGuideMissile::fireInterval);
    t.field("firing", &ShootGuideMissile::firing);
    t.field("lastShotTime", &ShootGuideMissile::lastShotTime);
}

void ShootGuideMissile::update() {
    const ts::Object* point = launchPoint.get();
    if (!firing || !point)
        return;
    const double now = engine().time().time;
    // Switching off does not touch the stamp, so after a long enough break the first missile
    // leaves in the frame firing comes back on.
    if (now - lastShotTime <= fireInterval)
        return;
    scene().spawn(missileTemplate, point->position(), point->rotation());
    lastShotTime = static_cast<float>(now);
}
