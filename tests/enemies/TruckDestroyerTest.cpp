// A truck's destruction: the damaged stage once per life, the death sequence at zero and again
// on every further hit, the health bar, and the removal 6 seconds after death.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "enemies/RotateTurret.h"
#include "enemies/ShootBullet.h"
#include "enemies/TruckBehaviours.h"
#include "enemies/TruckDestroyer.h"
#include "enemies/enemyHealthBar.h"
#include "physics/Body.h"
#include "render/Renderer.h"

namespace enemies_test {
namespace {

// A truck with two smoke points, a turret with a gun, a mover and a health bar.
std::string TruckJson(float health) {
    return R"([{"name": "Truck", "tag": "Enemy", "layer": "Enemy", "position": [0, 1, 0],
        "components": [
            {"type": "Body", "isKinematic": true, "useGravity": false},
            {"type": "BoxShape", "size": [3, 2, 6]},
            {"type": "Renderer", "mesh": "box"},
            {"type": "DamageControl"},
            {"type": "TruckBehaviours"},
            {"type": "TruckDestroyer", "health": )" +
           std::to_string(health) + R"(,
             "smokePoints": ["Truck/SmokeA", "Truck/SmokeB"], "smokeTemplate": "test_smoke",
             "explosionTemplate": "test_blast", "damagedRenderers": ["Truck"],
             "burntTextures": ["textures/burnt.png"], "gunners": ["Truck/Turret/Gun"],
             "turrets": ["Truck/Turret"]},
            {"type": "enemyHealthBar"}],
        "children": [
            {"name": "SmokeA", "position": [0, 1, 2]},
            {"name": "SmokeB", "position": [0, 1, -2]},
            {"name": "Turret", "position": [0, 1.5, 0], "components": [{"type": "RotateTurret"}],
             "children": [{"name": "Gun", "position": [0, 0, 3.5],
                           "components": [{"type": "ShootBullet",
                                           "bulletTemplate": "test_round"}]}]}]}])";
}

struct HitCase {
    const char* name;
    float health;
    std::vector<int> hits;
    float left;
    bool damaged; // the damaged stage ran (once)
    int deaths;   // death sequences run
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

const HitCase kHits[] = {
    {"Scratch", 100, {10}, 90, false, 0},
    {"Health25Hit10Then20", 25, {10, 20}, -5, true, 1},
    {"HundredToZeroInOneCall", 100, {100}, 0, true, 1},
    {"HitsAfterDeathRunItAgain", 100, {100, 5, 0}, -5, true, 3},
};

class TruckDestroyerHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(TruckDestroyerHits, DamagedOnceAndDeadOnEveryHitAtZero) {
    const HitCase& c = GetParam();
    EnemyWorld w;
    ts::Object* truck = w.build(TruckJson(c.health));
    w.frames(1);
    auto* destroyer = truck->getComponent<TruckDestroyer>();
    EXPECT_EQ(truck->getComponent<enemyHealthBar>()->maxHealth, c.health);
    for (int amount : c.hits)
        EXPECT_TRUE(truck->sendMessage("SetDamage", amount));

    EXPECT_EQ(destroyer->health, c.left);
    EXPECT_EQ(destroyer->blamed, c.damaged);
    EXPECT_EQ(truck->getComponent<enemyHealthBar>()->health, std::max(c.left, 0.0f));
    EXPECT_EQ(w.clones("test_smoke").size(), c.damaged ? 2u : 0u);
    EXPECT_EQ(w.clones("test_blast").size(), 2u * c.deaths);
    // Damaged: the truck stops, its body turns physical, its texture is burnt.
    EXPECT_EQ(truck->getComponent<TruckBehaviours>()->enabled(), !c.damaged);
    EXPECT_EQ(truck->getComponent<ts::Body>()->isKinematic, !c.damaged);
    EXPECT_EQ(truck->getComponent<ts::Renderer>()->mainTexture().path,
              c.damaged ? "textures/burnt.png" : "");
    // Dead: its gun and turret fall silent, and it goes 6 s after the first death.
    const bool dead = c.deaths > 0;
    EXPECT_EQ(w.component<ShootBullet>("Truck/Turret/Gun")->enabled(), !dead);
    EXPECT_EQ(w.component<RotateTurret>("Truck/Turret")->enabled(), !dead);
    const double died = w.engine.time().time;
    w.runUntil(died + 5.9);
    EXPECT_NE(w.scene().find("Truck"), nullptr);
    w.runUntil(died + 6.1);
    EXPECT_EQ(w.scene().find("Truck") == nullptr, dead);
}

INSTANTIATE_TEST_SUITE_P(Hits, TruckDestroyerHits, ::testing::ValuesIn(kHits),
                         ts::test::CaseName());

TEST(TruckDestroyer, DiesWithoutAnExplosionTemplateOrHealthBar) {
    EnemyWorld w;
    ts::Object* truck = w.build(R"([{"name": "Truck", "components": [
        {"type": "TruckDestroyer", "smokePoints": ["Truck/Smoke"]}],
        "children": [{"name": "Smoke"}]}])");
    w.frames(1);
    truck->sendMessage("SetDamage", 150);
    EXPECT_TRUE(truck->getComponent<TruckDestroyer>()->blamed);
    w.runUntil(w.engine.time().time + 6.1);
    EXPECT_EQ(w.scene().find("Truck"), nullptr);
}

} // namespace
} // namespace enemies_test
