// Health pools of flying enemies: sparks, health, bar, crash effects, wrecks and removal.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/DamageManager.h"
#include "enemies/enemyHealthBar.h"
#include "physics/Body.h"

namespace {

using combat_test::CombatWorld;

// Builds a jet with a health pool, a health bar and a body without gravity, damages it and counts
// by name what the scene holds afterwards. Damage goes straight into ApplyDamage or Dead, so no
// projectile is involved. Health and wreck change during the call, while the jet itself goes with
// the next frame, which is why the tests run a frame before they count.
ts::Json Jet(int health, const std::string& wreck, int effects = 5) {
    ts::Json list = {"test_crash_water", "test_crash_terrain", nullptr, nullptr, "test_spark"};
    // Keeps the first entries only: 5 leaves the list whole and 4 cuts off the spark at its end.
    // The count must not exceed 5.
    list.erase(list.begin() + effects, list.end());
    ts::Json pool{{"type", "DamageManager"}, {"health", health}, {"damageEffects", list}};
    if (!wreck.empty())
        pool["wreckTemplate"] = wreck;
    return {{"name", "f16a"},
            {"position", {10, 50, 0}},
            {"components",
             {pool, {{"type", "enemyHealthBar"}}, {{"type", "Body"}, {"useGravity", false}}}}};
}

struct HitCase {
    const char* name;
    int health;
    int amount;
    const char* sourceTag;
    const char* wreck;
    // The pool is not held at zero, so 10 health less 20 damage reads -10.
    int healthAfter;
    bool removed;
    int wrecks;
    int waterCrashes;
    int terrainCrashes;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

// A wreck needs a lethal hit from something other than terrain or water. Those two put their crash
// effect in its place, and a terrain hit that does not kill leaves neither.
const HitCase kHits[] = {
    {"SurvivesAHit", 100, 30, "Bullet", "test_wreck", 70, false, 0, 0, 0},
    {"KilledByABullet", 10, 20, "Bullet", "test_wreck", -10, true, 1, 0, 0},
    {"KilledWithoutWreck", 10, 10, "Bullet", "", 0, true, 0, 0, 0},
    {"TerrainCrashReplacesTheWreck", 100, 100, "Terrain", "test_wreck", 0, true, 0, 0, 1},
    {"WaterCrashReplacesTheWreck", 100, 100, "water", "test_wreck", 0, true, 0, 1, 0},
    {"TerrainHitThatDoesNotKill", 100, 40, "Terrain", "test_wreck", 60, false, 0, 0, 0},
};

class DamageManagerHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(DamageManagerHit, SparkHealthBarAndDeath) {
    const HitCase& c = GetParam();
    CombatWorld w;
    ts::Object* jet = w.build(Jet(c.health, c.wreck));
    ts::Object* source = w.build({{"name", "source"}, {"tag", c.sourceTag}});
    w.frames(1);
    jet->getComponent<DamageManager>()->ApplyDamage(c.amount, source);
    EXPECT_EQ(jet->getComponent<DamageManager>()->health, c.healthAfter);
    // The bar stops at 0 where the pool goes below it, and its maximum is the health the jet
    // started with.
    EXPECT_FLOAT_EQ(jet->getComponent<enemyHealthBar>()->health, std::max(c.healthAfter, 0));
    EXPECT_FLOAT_EQ(jet->getComponent<enemyHealthBar>()->maxHealth, c.health);
    w.frames(1);
    EXPECT_EQ(w.count("f16a"), c.removed ? 0 : 1);
    // One spark is expected in every case, lethal or not.
    EXPECT_EQ(w.count("test_spark(Clone)"), 1);
    EXPECT_EQ(w.count("test_wreck(Clone)"), c.wrecks);
    EXPECT_EQ(w.count("test_crash_water(Clone)"), c.waterCrashes);
    EXPECT_EQ(w.count("test_crash_terrain(Clone)"), c.terrainCrashes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageManagerHit, ::testing::ValuesIn(kHits), ts::test::CaseName());

// At 60 frames a second, 115 frames are 1.92 s and 125 are 2.08 s, so the two counts lie on either
// side of the spark's two seconds.
TEST(DamageManagerHit, SparkGoesAfterTwoSecondsCrashEffectStays) {
    CombatWorld w;
    ts::Object* jet = w.build(Jet(100, ""));
    ts::Object* ground = w.build({{"name", "ground"}, {"tag", "Terrain"}});
    w.frames(1);
    jet->getComponent<DamageManager>()->ApplyDamage(100, ground);
    w.frames(115); // 1.92 s
    EXPECT_EQ(w.count("test_spark(Clone)"), 1);
    w.frames(10);
    EXPECT_EQ(w.count("test_spark(Clone)"), 0);
    EXPECT_EQ(w.count("test_crash_terrain(Clone)"), 1);
}

TEST(DamageManagerHit, TwoLethalHitsInOneFrameLeaveTwoWrecks) {
    CombatWorld w;
    ts::Object* jet = w.build(Jet(10, "test_wreck"));
    w.frames(1);
    DamageManager* pool = jet->getComponent<DamageManager>();
    pool->ApplyDamage(20, nullptr);
    // The jet stays in the scene until the frame ends, so the pointer is still valid and the
    // second hit goes through the whole death again.
    pool->ApplyDamage(20, nullptr);
    w.frames(1);
    EXPECT_EQ(w.count("test_spark(Clone)"), 2);
    EXPECT_EQ(w.count("test_wreck(Clone)"), 2);
    EXPECT_EQ(w.count("f16a"), 0);
}

// With four entries there is no spark to start, and the hit is given up before it touches the
// health: 150 would have killed, yet 100 remain.
TEST(DamageManagerHit, TooShortEffectListLosesTheHit) {
    CombatWorld w;
    ts::Object* jet = w.build(Jet(100, "test_wreck", 4));
    w.frames(1);
    jet->getComponent<DamageManager>()->ApplyDamage(150, nullptr);
    EXPECT_EQ(jet->getComponent<DamageManager>()->health, 100);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error, "damageEffects has 4 entries"));
    w.frames(1);
    EXPECT_EQ(w.count("f16a"), 1);
}

struct WreckCase {
    const char* wreck;
    float raised; // units above the jet
};
void PrintTo(const WreckCase& c, std::ostream* os) {
    *os << c.wreck;
}

class DamageManagerWreck : public ::testing::TestWithParam<WreckCase> {};

// Calls Dead directly, so neither the amount nor the source of a hit plays a part. The quarter
// turn and the speed of 30 differ from the defaults, so a wreck that failed to take them over
// would show.
TEST_P(DamageManagerWreck, SpawnsInPlaceWithTheJetsRotationAndVelocity) {
    CombatWorld w;
    ts::Json json = Jet(1, GetParam().wreck);
    json["rotation"] = {0, 90, 0};
    ts::Object* jet = w.build(json);
    w.frames(1);
    jet->getComponent<ts::Body>()->setVelocity({0.0f, 0.0f, 30.0f});
    jet->getComponent<DamageManager>()->Dead();
    // The wreck can be found at once, before another frame runs, and already has its velocity and
    // height.
    ts::Object* wreck = w.scene().find(std::string(GetParam().wreck) + "(Clone)");
    ASSERT_NE(wreck, nullptr);
    EXPECT_NEAR(wreck->getComponent<ts::Body>()->velocity().z, 30.0f, ts::test::kNear)
        << "flies on";
    EXPECT_NEAR(wreck->position().y, 50.0f + GetParam().raised, ts::test::kClose);
    w.frames(1);
    EXPECT_EQ(w.count("f16a"), 0);
    EXPECT_NEAR(wreck->eulerAngles().y, 90.0f, ts::test::kNear);
}

// The offset depends on the template: one wreck appears at the jet's height of 50, the other at
// 52.
INSTANTIATE_TEST_SUITE_P(Wrecks, DamageManagerWreck,
                         ::testing::Values(WreckCase{"test_wreck", 0.0f},
                                           WreckCase{"f16a_Dead_off", 2.0f}),
                         ts::test::CaseName());

} // namespace
