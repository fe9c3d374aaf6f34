// A soldier's death: strictly below zero, once, leaving one of its two death copies for 5 s.
#include "enemies/EnemyTestKit.h"

#include "enemies/SoldierDestroyer.h"
#include "enemies/enemyHealthBar.h"

namespace enemies_test {
namespace {

ts::Object* Soldier(EnemyWorld& w) {
    return w.build(R"([{"name": "Soldier", "tag": "Enemy", "position": [4, 0, 7],
        "rotation": [0, 30, 0], "components": [
            {"type": "DamageControl"},
            {"type": "SoldierDestroyer", "deathTemplates": ["test_dead_a", "test_dead_b"]},
            {"type": "enemyHealthBar"}]}])");
}

// Which of the two templates is used is random, so tests that only care about the number of deaths
// add up both.
size_t DeathCopies(EnemyWorld& w) {
    return w.clones("test_dead_a").size() + w.clones("test_dead_b").size();
}

// Full health is 3, so a hit of 3 leaves exactly 0 and the soldier must survive; the next hit
// takes it to -1.
TEST(SoldierDestroyer, AtExactlyZeroLivesOnAndTheNextHitKills) {
    EnemyWorld w;
    ts::Object* soldier = Soldier(w);
    w.frames(1);
    EXPECT_EQ(soldier->getComponent<enemyHealthBar>()->maxHealth, 3.0f);
    soldier->sendMessage("SetDamage", 3);
    w.frames(1);
    // The component is looked up again by path, which gives null if the soldier was wrongly
    // removed during the frame.
    auto* destroyer = w.component<SoldierDestroyer>("Soldier");
    ASSERT_NE(destroyer, nullptr);
    EXPECT_EQ(destroyer->health, 0.0f);
    EXPECT_FALSE(destroyer->dead);
    EXPECT_EQ(soldier->getComponent<enemyHealthBar>()->health, 0.0f);
    EXPECT_EQ(DeathCopies(w), 0u);

    soldier->sendMessage("SetDamage", 1);
    // The dead soldier stays in the scene until the frame ends and can still receive messages, so
    // a second copy would appear here if death were not limited to once.
    soldier->sendMessage("SetDamage", 1); // the same frame: it dies once
    EXPECT_TRUE(destroyer->dead);
    ASSERT_EQ(DeathCopies(w), 1u);
    w.frames(1);
    EXPECT_EQ(w.scene().find("Soldier"), nullptr); // at the end of that frame
    ts::Object* copy = w.clones(w.clones("test_dead_a").empty() ? "test_dead_b" : "test_dead_a")[0];
    EXPECT_LT(glm::length(copy->position() - ts::Vec3(4, 0, 7)), ts::test::kClose);
    EXPECT_NEAR(copy->eulerAngles().y, 30.0f, ts::test::kNear);
    // This time is read one frame after the death, so the copy is about 4.92 s old at the first
    // check and 5.12 s at the second, on either side of its 5 s.
    const double died = w.engine.time().time;
    w.runUntil(died + 4.9);
    EXPECT_EQ(DeathCopies(w), 1u);
    w.runUntil(died + 5.1);
    EXPECT_EQ(DeathCopies(w), 0u);
}

// Each seed gets a world of its own and one death, as 5 damage exceeds the health of 3. Fixed
// seeds make the split between the templates repeatable, and the sum of 12 shows that no death
// left two copies or none.
TEST(SoldierDestroyer, BothDeathCopiesAreUsed) {
    int a = 0, b = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        EnemyWorld w;
        w.engine.random().seed(seed);
        Soldier(w)->sendMessage("SetDamage", 5);
        a += static_cast<int>(w.clones("test_dead_a").size());
        b += static_cast<int>(w.clones("test_dead_b").size());
    }
    EXPECT_EQ(a + b, 12);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
}

} // namespace
} // namespace enemies_test
