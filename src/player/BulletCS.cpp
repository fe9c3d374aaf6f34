#include "player/BulletCS.h"

#include "combat/DamageBase.h"
#include "combat/WeaponBase.h"
#include "player/TwinGun.h"

#include "platform/Body.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

TS_COMPONENT(BulletCS) {
    t.field("projectileTemplate", &BulletCS::projectileTemplate);
    t.field("fireSound", &BulletCS::fireSound);
    t.field("emptySound", &BulletCS::emptySound);
    t.field("reloadSound", &BulletCS::reloadSound);
    t.field("triggerDown", &BulletCS::triggerDown);
    t.field("fireInterval", &BulletCS::fireInterval);
    t.field("lastFireTime", &BulletCS::lastFireTime);
    t.field("spread", &BulletCS::spread);
    t.field("launchForce", &BulletCS::launchForce);
    t.field("unlimitedAmmo", &BulletCS::unlimitedAmmo);
    t.field("magazineSize", &BulletCS::magazineSize);
    t.field("ammo", &BulletCS::ammo);
    t.field("muzzles", &BulletCS::muzzles);
    t.operation("SetTriggerState", &BulletCS::SetTriggerState);
    t.operation("Reload", &BulletCS::Reload);
}

void BulletCS::start() { triggerDown = false; }

void BulletCS::fixedUpdate() {
    if (triggerDown)
        FireBullet();
}

void BulletCS::SetTriggerState(bool down) {
    if (down == triggerDown)
        return;
    triggerDown = down;
    if (down)
        FireBullet();
}

void BulletCS::Reload() {
    ammo = magazineSize;
    twingun::PlayOnce(object(), reloadSound);
}

void BulletCS::FireBullet() {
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
        spawnPair();
    twingun::PlayOnce(object(), fireSound);
}

void BulletCS::spawnPair() {
    ts::Random& random = engine().random();
    const float r1 = random.range(-spread, spread);
    const float r2 = random.range(-spread, spread);
    const float r3 = random.range(-spread, spread);
    const ts::Vec3 d = object().forward() + ts::Vec3(r1, r2, r3) / 100.0f * 0.2f;
    ts::Object* root = object().root();
    for (size_t i = 0; i < 2 && i < muzzles.size(); ++i) {
        ts::Object* muzzle = muzzles[i].get();
        if (!muzzle)
            continue;
        ts::Object* copy = scene().spawn(projectileTemplate, muzzle->position(), muzzle->rotation());
        if (!copy)
            continue;
        if (DamageBase* damage = copy->getComponent<DamageBase>())
            damage->owner = root;
        if (WeaponBase* weapon = copy->getComponent<WeaponBase>())
            weapon->owner = root;
        copy->setRotation(ts::LookRotation(d, copy->up()));
        if (ts::Body* body = copy->getComponent<ts::Body>()) {
            if (ts::Body* rootBody = root->getComponent<ts::Body>())
                body->setVelocity(rootBody->velocity());
            body->addForce(d * launchForce);
        }
    }
}
