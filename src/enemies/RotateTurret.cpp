/*
 * Looks up the player and range once at start, then each frame aims its own object, which serves
 * as both gun and aimed part.
 */
#include "enemies/RotateTurret.h"

#include "enemies/GunnerAim.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(RotateTurret) {
    t.field("player", &RotateTurret::player);
    t.field("rangeKind", &RotateTurret::rangeKind);
    t.field("range", &RotateTurret::range);
}

void RotateTurret::start() {
    if (!player)
        player = ts::Ref<ts::Object>(scene().find("Player"));
    range = RangeOfKind(rangeKind);
}

void RotateTurret::update() {
    const ts::Object* target = player.get();
    // This distance includes height, so a helicopter overhead can be out of range though the aim
    // itself ignores height.
    if (!target || glm::distance(object().position(), target->position()) > range)
        return;
    AimHorizontally(object(), object(), target->position(), engine().time().deltaTime);
}
