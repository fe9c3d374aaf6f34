/*
 * Decides when a vehicle's stages run and offers the steps they are made of. SetDamage is the
 * entry: it lowers health and calls SetBlame and die, which the derived classes assemble from the
 * steps below. The steps skip unset references, so a partly configured vehicle still goes through
 * its stages.
 */
#include "enemies/VehicleDestroyer.h"

#include "enemies/ShootBullet.h"
#include "enemies/enemyHealthBar.h"

#include "engine/Scene.h"
#include "physics/Body.h"

void VehicleDestroyer::start() {
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->InitHealth(health);
}

// With 100 health and a threshold of 20, a hit of 80 leaves 20 and triggers nothing, and 1 more
// starts the damaged stage. A single hit of 100 runs both stages in this one call, damaged first.
void VehicleDestroyer::SetDamage(int amount) {
    health -= static_cast<float>(amount);
    if (health < blameThreshold && !blamed) {
        // Set before the call, so damage arriving from within SetBlame could not start the stage
        // twice.
        blamed = true;
        SetBlame();
    }
    // No guard: every hit at or below zero runs the death sequence again.
    if (health <= 0.0f)
        die();
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->RecvHealthVal(health);
}

// --- steps ---

void VehicleDestroyer::spawnSmoke() {
    if (smokeTemplate.empty())
        return;
    for (const ts::Ref<ts::Object>& point : smokePoints)
        if (const ts::Object* p = point.get())
            scene().spawn(smokeTemplate, p->position(), ts::Quat(1, 0, 0, 0));
}

void VehicleDestroyer::showBurntTextures() {
    // Stops at the end of the shorter list, so a renderer without a matching texture keeps its
    // look.
    for (size_t i = 0; i < damagedRenderers.size() && i < burntTextures.size(); ++i)
        if (ts::Renderer* renderer = damagedRenderers[i].get())
            renderer->setMainTexture(burntTextures[i]);
}

void VehicleDestroyer::makePartsPhysical() {
    for (ts::Body* body : object().getComponentsInChildren<ts::Body>(true))
        body->setKinematic(false);
}

void VehicleDestroyer::explode(bool attached, float lifetime) {
    if (explosionTemplate.empty())
        return;
    for (const ts::Ref<ts::Object>& point : smokePoints) {
        const ts::Object* p = point.get();
        if (!p)
            continue;
        ts::Object* blast = scene().spawn(explosionTemplate, p->position(), ts::Quat(1, 0, 0, 0));
        // An unattached blast stays where it was spawned and is not removed here; lifetime has no
        // effect on it.
        if (!blast || !attached)
            continue;
        blast->setParent(&object());
        scene().destroy(blast, lifetime);
    }
}

void VehicleDestroyer::silenceGunners() {
    for (const ts::Ref<ts::Object>& gunner : gunners)
        if (const ts::Object* g = gunner.get())
            if (ShootBullet* gun = g->getComponent<ShootBullet>())
                gun->setEnabled(false);
}
