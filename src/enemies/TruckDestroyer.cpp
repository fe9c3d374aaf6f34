/*
 * Builds a truck's damaged and death stages from the steps of VehicleDestroyer, adding the stop of
 * its TruckBehaviours and the shutdown of its turrets.
 */
#include "enemies/TruckDestroyer.h"

#include "enemies/RotateTurret.h"
#include "enemies/TruckBehaviours.h"

#include "engine/Scene.h"

TS_COMPONENT(TruckDestroyer) {
    VehicleDestroyer::DescribeBase(t);
    t.field("turrets", &TruckDestroyer::turrets);
    t.operation("DeadTruck", &TruckDestroyer::DeadTruck);
}

namespace {
void StopDriving(ts::Object& truck) {
    if (TruckBehaviours* mover = truck.getComponent<TruckBehaviours>())
        mover->setEnabled(false);
}
} // namespace

void TruckDestroyer::SetBlame() {
    spawnSmoke();
    StopDriving(object());
    // Follows StopDriving so that the route step no longer moves the truck once physics moves its
    // parts.
    makePartsPhysical();
    showBurntTextures();
}

void TruckDestroyer::DeadTruck() {
    explode(false);
    silenceGunners();
    for (const ts::Ref<ts::Object>& turret : turrets)
        if (const ts::Object* o = turret.get())
            if (RotateTurret* aim = o->getComponent<RotateTurret>())
                aim->setEnabled(false);
    StopDriving(object());
    // Until then the wreck still takes damage, and a further hit spawns new explosions and
    // requests removal again.
    scene().destroy(&object(), kRemoveDelay);
}
