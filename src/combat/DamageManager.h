#pragma once
// The health pool of flying enemies (jets, helicopters, drones): hit sparks and sounds, the
// health bar, crash effects on water and terrain, and a wreck on death.

#include "engine/Assets.h"
#include "engine/Component.h"

#include <vector>

namespace ts {
class Object;
}

class DamageManager : public ts::Component {
public:
    std::vector<ts::SoundClip> hitSounds; // one random clip plays on every hit
    ts::Template wreckTemplate;           // spawned in the object's place on death
    int health = 100;                     // health points; may go negative
    // 0: water-crash effect, 1: terrain-crash effect, 4: hit spark; 2 and 3 unused.
    std::vector<ts::Template> damageEffects;

    // Feeds the starting health to the enemy's health bar, if it has one.
    void start() override;
    // One hit of `amount` caused by `source` (a projectile, or the surface crashed into; may be
    // null): spark, health, bar, sound; at or below 0 the crash effect and death. Every lethal
    // hit dies again, so two in one frame leave two wrecks. A list of fewer than five effects
    // loses the hit, with a log line.
    void ApplyDamage(int amount, ts::Object* source);
    // Spawns the wreck (2 units higher for "f16a_Dead_off", with the object's velocity) and
    // removes the object at the end of the frame.
    void Dead();

private:
    static constexpr size_t kWaterCrash = 0;
    static constexpr size_t kTerrainCrash = 1;
    static constexpr size_t kHitSpark = 4;
    static constexpr float kSparkLifetime = 2.0f;     // seconds
    static constexpr float kRaisedWreckHeight = 2.0f; // units

    void spawnEffect(size_t index, float lifetime);
    void crashEffect(const ts::Object& source);
    void playHitSound();
    void giveWreckVelocity(ts::Object& wreck) const;
};
