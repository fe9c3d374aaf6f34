/*
 * Supplies the two stages that VehicleDestroyer::SetDamage triggers for a ship. Both stop it by
 * disabling its PatrolMoveController. The death sequence itself moves nothing: it raises a flag,
 * and update then lowers the hull a little each frame for as long as that flag is up.
 */
#include "enemies/ShipDestroyer.h"

#include "enemies/EnemyMotion.h"
#include "enemies/PatrolMoveController.h"
#include "enemies/RotateTurret.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(ShipDestroyer) {
    VehicleDestroyer::DescribeBase(t);
    t.field("turrets", &ShipDestroyer::turrets);
    t.field("sinking", &ShipDestroyer::sinking);
    t.operation("DeadShip", &ShipDestroyer::DeadShip);
}

namespace {
void StopSailing(ts::Object& ship) {
    if (PatrolMoveController* mover = ship.getComponent<PatrolMoveController>())
        mover->setEnabled(false);
}
} // namespace

void ShipDestroyer::SetBlame() {
    spawnSmoke();
    StopSailing(object());
    showBurntTextures();
}

void ShipDestroyer::DeadShip() {
    // The blasts are parented to the hull, so they go down with it.
    explode(true, kExplosionLifetime);
    silenceGunners();
    for (const ts::Ref<ts::Object>& turret : turrets)
        if (const ts::Object* o = turret.get())
            if (RotateTurret* aim = o->getComponent<RotateTurret>())
                aim->setEnabled(false);
    // Not left to SetBlame alone: with a blameThreshold of 0, a ship brought to exactly 0 health
    // dies without having passed the damaged stage.
    StopSailing(object());
    sinking = true;
}

void ShipDestroyer::update() {
    if (sinking)
        SinkStep(object(), engine().time().deltaTime);
}
