/*
 * Carries a hit from spark to death. ApplyDamage lowers health, tells the bar and plays a sound;
 * once health is 0 or less, crashEffect may replace the wreck with a crash effect, then Dead
 * spawns what wreckTemplate still holds and removes the object. The bar gets its full value in
 * start, and later hits report what is left.
 */
#include "combat/DamageManager.h"

#include "audio/AudioPlayer.h"
#include "enemies/enemyHealthBar.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/Body.h"

TS_COMPONENT(DamageManager) {
    t.field("hitSounds", &DamageManager::hitSounds);
    t.field("wreckTemplate", &DamageManager::wreckTemplate);
    t.field("health", &DamageManager::health);
    t.field("damageEffects", &DamageManager::damageEffects);
    t.operation("Dead", &DamageManager::Dead);
}

void DamageManager::start() {
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->InitHealth(static_cast<float>(health));
}

// A lifetime of 0 leaves the copy in the scene. The index must lie within damageEffects, which
// ApplyDamage checks beforehand.
void DamageManager::spawnEffect(size_t index, float lifetime) {
    const ts::Template& effect = damageEffects[index];
    if (effect.empty())
        return;
    ts::Object* copy = scene().spawn(effect, object().position(), ts::Quat(1, 0, 0, 0));
    if (copy && lifetime > 0.0f)
        scene().destroy(copy, lifetime);
}

void DamageManager::playHitSound() {
    if (hitSounds.empty())
        return;
    const int pick = engine().random().range(0, static_cast<int>(hitSounds.size()));
    ts::AudioPlayer::PlayClipAtPoint(scene(), hitSounds[pick], object().position());
}

void DamageManager::crashEffect(const ts::Object& source) {
    // Crash effects stay in the scene; the wreck gives way to them.
    if (source.tag() == "water") {
        spawnEffect(kWaterCrash, 0.0f);
        wreckTemplate = {};
    } else if (source.tag() == "Terrain") {
        spawnEffect(kTerrainCrash, 0.0f);
        wreckTemplate = {};
    }
}

void DamageManager::ApplyDamage(int amount, ts::Object* source) {
    // Index 4 is the highest one used, so this single check also covers the two crash effects.
    if (damageEffects.size() <= kHitSpark) {
        ts::Log::Error("DamageManager on '" + object().path() + "': damageEffects has " +
                       std::to_string(damageEffects.size()) +
                       " entries, needs at least 5; the hit is lost");
        return;
    }
    spawnEffect(kHitSpark, kSparkLifetime);
    health -= amount;
    if (enemyHealthBar* bar = object().getComponent<enemyHealthBar>())
        bar->RecvHealthVal(static_cast<float>(health));
    playHitSound();
    // From health 100, two hits of 60 leave 40 and then -20, and the second goes on to death.
    if (health > 0)
        return;
    // Must come before Dead, which reads wreckTemplate: on water or terrain crashEffect empties it
    // so that no wreck spawns.
    if (source)
        crashEffect(*source);
    Dead();
}

void DamageManager::giveWreckVelocity(ts::Object& wreck) const {
    const ts::Body* own = object().getComponent<ts::Body>();
    ts::Body* copy = wreck.getComponent<ts::Body>();
    if (own && copy)
        copy->setVelocity(own->velocity());
}

void DamageManager::Dead() {
    if (!wreckTemplate.empty()) {
        ts::Vec3 at = object().position();
        if (wreckTemplate.name == "f16a_Dead_off")
            at += ts::kUp * kRaisedWreckHeight;
        if (ts::Object* wreck = scene().spawn(wreckTemplate, at, object().rotation()))
            giveWreckVelocity(*wreck);
    }
    scene().destroy(&object());
}
