/*
 * Builds the damaged and the dead stage from the helpers of VehicleDestroyer. DeadTruck stops
 * aiming and gunners at once but only schedules the removal, so the wreck stays in the scene for
 * kRemoveDelay.
 */
#include "enemies/AntiAirGunDestroyer.h"

#include "combat/DamageControl.h"
#include "enemies/AntiAirGunControl.h"

#include "engine/Scene.h"

TS_COMPONENT(AntiAirGunDestroyer) {
    VehicleDestroyer::DescribeBase(t);
    t.operation("DeadTruck", &AntiAirGunDestroyer::DeadTruck);
}

void AntiAirGunDestroyer::SetBlame() {
    spawnSmoke();
    makePartsPhysical();
    showBurntTextures();
}

void AntiAirGunDestroyer::DeadTruck() {
    explode(false);
    // Either component may be absent, so each is switched off only when found.
    if (AntiAirGunControl* aim = object().getComponent<AntiAirGunControl>())
        aim->setEnabled(false);
    if (DamageControl* relay = object().getComponent<DamageControl>())
        relay->setEnabled(false);
    silenceGunners();
    scene().destroy(&object(), kRemoveDelay);
}
