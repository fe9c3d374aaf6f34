/*
 * Fires one pair of projectiles. A single scattered direction is drawn first, then up to two
 * muzzles each spawn a copy of the template, which is given its owner, turned, set to the root
 * body's velocity and pushed. Sharing the direction keeps the two shots parallel. An empty muzzle
 * or a failed spawn skips that barrel while the other still fires.
 */
#include "player/BulletCS.h"

#include "combat/DamageBase.h"
#include "combat/WeaponBase.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/Body.h"

TS_COMPONENT(BulletCS) {
    TwinGun::DescribeBase(t);
    t.field("spread", &BulletCS::spread);
    t.field("launchForce", &BulletCS::launchForce);
}

void BulletCS::firePair() {
    ts::Random& random = engine().random();
    const float r1 = random.range(-spread, spread);
    const float r2 = random.range(-spread, spread);
    const float r3 = random.range(-spread, spread);
    // Each component strays by at most spread * 0.002: a spread of 5 gives 0.01, roughly half a
    // degree. The sum is not normalised again, so the push below varies very slightly in strength
    // with the scatter.
    const ts::Vec3 d = object().forward() + ts::Vec3(r1, r2, r3) / 100.0f * 0.2f;
    ts::Object* root = object().root();
    // Muzzles after the second are ignored, and a gun with one muzzle fires a single shot.
    for (size_t i = 0; i < 2 && i < muzzles.size(); ++i) {
        ts::Object* muzzle = muzzles[i].get();
        if (!muzzle)
            continue;
        ts::Object* copy =
            scene().spawn(projectileTemplate, muzzle->position(), muzzle->rotation());
        if (!copy)
            continue;
        // The owner is the top object of the gun's hierarchy, not the gun itself. A projectile may
        // carry either component, both or neither, so each is looked up on its own.
        if (DamageBase* damage = copy->getComponent<DamageBase>())
            damage->owner = root;
        if (WeaponBase* weapon = copy->getComponent<WeaponBase>())
            weapon->owner = root;
        // The copy still has the muzzle's rotation here, so its up vector carries the muzzle's
        // roll into the new facing.
        copy->setRotation(ts::LookRotation(d, copy->up()));
        // The shot starts from the aircraft's own velocity and the push comes on top, so it leaves
        // at about the same relative speed however fast the aircraft flies. A projectile without a
        // body gets no motion here.
        if (ts::Body* body = copy->getComponent<ts::Body>()) {
            if (ts::Body* rootBody = root->getComponent<ts::Body>())
                body->setVelocity(rootBody->velocity());
            body->addForce(d * launchForce);
        }
    }
}
