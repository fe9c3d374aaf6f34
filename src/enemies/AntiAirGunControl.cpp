/*
 * Looks the player up once at the start, then checks the distance every frame and aims in two
 * parts, passing the frame time only to the base's turn while the barrel is pointed at once.
 */
#include "enemies/AntiAirGunControl.h"

#include "enemies/GunnerAim.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

TS_COMPONENT(AntiAirGunControl) {
    t.field("player", &AntiAirGunControl::player);
    t.field("turretBase", &AntiAirGunControl::turretBase);
    t.field("barrel", &AntiAirGunControl::barrel);
    t.field("range", &AntiAirGunControl::range);
}

void AntiAirGunControl::start() {
    if (!player)
        player = ts::Ref<ts::Object>(scene().find("Player"));
}

void AntiAirGunControl::update() {
    const ts::Object* target = player.get();
    ts::Object* base = turretBase.get();
    ts::Object* gunBarrel = barrel.get();
    // The null checks come first because the distance reads the target. Range is measured from the
    // gun's own object, not from its base or barrel.
    if (!target || !base || !gunBarrel ||
        glm::distance(object().position(), target->position()) > range)
        return;
    AimHorizontally(object(), *base, target->position(), engine().time().deltaTime);
    // Done after the base has turned, since a barrel attached to the base would otherwise be swung
    // off the target again.
    gunBarrel->lookAt(target->position(), ts::kUp);
}
