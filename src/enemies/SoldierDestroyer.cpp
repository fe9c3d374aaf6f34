/*
 * Turns damage messages into lost health and, at the end, into a single death that swaps the
 * soldier for a short-lived copy. The health bar on the same object is optional; it gets the
 * starting value once and the new value after each hit.
 */
#include "enemies/SoldierDestroyer.h"

#include "enemies/enemyHealthBar.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

TS_COMPONENT(SoldierDestroyer) {
    t.field("health", &SoldierDestroyer::health);
    t.field("deathTemplates", &SoldierDestroyer::deathTemplates);
    t.field("dead", &SoldierDestroyer::dead);
    t.message("SetDamage", &SoldierDestroyer::SetDamage);
    t.operation("DeadSoldier", &SoldierDestroyer::DeadSoldier);
}

void SoldierDestroyer::start() {
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->InitHealth(health);
}

// With 3 health, three hits of 1 leave 0 and the soldier alive; the fourth brings -1 and the
// death. The dead flag keeps later hits from spawning a second copy.
void SoldierDestroyer::SetDamage(int amount) {
    health -= static_cast<float>(amount);
    if (health < 0.0f && !dead) {
        DeadSoldier();
        dead = true;
    }
    // Runs after DeadSoldier has asked for the object's removal, so it relies on the object
    // outliving that request until this call ends.
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->RecvHealthVal(health);
}

void SoldierDestroyer::DeadSoldier() {
    if (deathTemplates.size() >= kDeathKinds) {
        const ts::Template& kind = deathTemplates[engine().random().range(0, kDeathKinds)];
        if (ts::Object* copy = scene().spawn(kind, object().position(), object().rotation()))
            scene().destroy(copy, kCopyLifetime);
    } else {
        // Too few templates cost only the copy; the soldier is still removed below.
        ts::Log::Error("SoldierDestroyer " + object().path() + ": needs two death templates, has " +
                       std::to_string(deathTemplates.size()));
    }
    scene().destroy(&object());
}
