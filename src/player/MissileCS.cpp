#include "player/MissileCS.h"

#include "player/TwinGun.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

TS_COMPONENT(MissileCS) {
    t.field("projectileTemplate", &MissileCS::projectileTemplate);
    t.field("fireSound", &MissileCS::fireSound);
    t.field("emptySound", &MissileCS::emptySound);
    t.field("reloadSound", &MissileCS::reloadSound);
    t.field("triggerDown", &MissileCS::triggerDown);
    t.field("fireInterval", &MissileCS::fireInterval);
    t.field("lastFireTime", &MissileCS::lastFireTime);
    t.field("unlimitedAmmo", &MissileCS::unlimitedAmmo);
    t.field("magazineSize", &MissileCS::magazineSize);
    t.field("ammo", &MissileCS::ammo);
    t.field("muzzles", &MissileCS::muzzles);
    t.operation("SetTriggerState", &MissileCS::SetTriggerState);
    t.operation("Reload", &MissileCS::Reload);
}

void MissileCS::start() { triggerDown = false; }

void MissileCS::fixedUpdate() {
    if (triggerDown)
        FireBullet();
}

void MissileCS::SetTriggerState(bool down) {
    if (down == triggerDown)
        return;
    triggerDown = down;
    if (down)
        FireBullet();
}

void MissileCS::Reload() {
    ammo = magazineSize;
    twingun::PlayOnce(object(), reloadSound);
}

void MissileCS::FireBullet() {
    const float now = static_cast<float>(engine().time().time);
    if (now - lastFireTime < fireInterval)
        return;
    lastFireTime = now;
    if (!unlimitedAmmo) {
        if (ammo <= 0) {
            twingun::PlayOnce(object(), emptySound);
            return;
        }
        ammo = ammo - 1;
    }
    if (!projectileTemplate.empty())
        for (size_t i = 0; i < 2 && i < muzzles.size(); ++i)
            if (ts::Object* muzzle = muzzles[i].get())
                scene().spawn(projectileTemplate, muzzle->position(), object().rotation());
    twingun::PlayOnce(object(), fireSound);
}
