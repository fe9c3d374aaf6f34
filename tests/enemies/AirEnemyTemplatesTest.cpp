// The flying enemies as the game ships them: placed in a scene, they count as air enemies, turn
// their moving parts and lose health to the player's real shots until they leave their wreck;
// the enemy helicopter's missiles hurt the player's helicopter.
#include "CaseName.h"
#include "enemies/AirTestKit.h"

#include "combat/DamageManager.h"
#include "enemies/DronePropellerRotate.h"
#include "enemies/HelicopterBehaviour.h"
#include "enemies/HelicopterBehaviourF.h"
#include "enemies/ShootGuideMissile.h"
#include "enemies/enemyHealthBar.h"

#include "engine/Layers.h"
#include "physics/Body.h"

namespace enemies_test {
namespace {

// Places the shipped drone and helicopter templates in an AirWorld and checks them from the
// outside. The first two tests read a fresh copy's name, tag, layer and parts, because damage
// routing and targeting depend on them. The parameterised test spawns real bullets in front of an
// enemy and lets physics deliver the damage, then looks for the enemy or its wreck. The last test
// runs a whole engagement, in which the outcome shows up in the process-wide
// GlobalGameState::health.
TEST(AirEnemyTemplates, APlacedDroneIsAnAirEnemyWithItsRoutingNameAndASpinningPropeller) {
    AirWorld w;
    ts::Object* drone = w.build(R"([{"template": "drone", "position": [0, 50, 0]}])");
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->name(), "Drone"); // the name a shot's damage is routed by
    EXPECT_EQ(drone->tag(), "AirEnemy");
    EXPECT_EQ(ts::LayerName(drone->layer()), "Enemy");
    ASSERT_NE(drone->getComponent<ts::Body>(), nullptr);
    EXPECT_TRUE(drone->getComponent<ts::Body>()->isKinematic);
    ts::Object* propeller = drone->findChild("Propeller");
    ASSERT_NE(propeller, nullptr);
    ASSERT_NE(propeller->getComponent<DronePropellerRotate>(), nullptr);
    const ts::Quat before = propeller->localRotation();
    w.frames(2);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // below 0.999 means a turn of more than about 5 degrees. The absolute value is needed because
    // q and -q are the same rotation.
    EXPECT_LT(std::abs(glm::dot(propeller->localRotation(), before)), 0.999f);
}

TEST(AirEnemyTemplates, APlacedEnemyHelicopterCruisesUntilItsPilotTakesOver) {
    AirWorld w;
    ts::Object* heli = w.build(R"([{"template": "enemy_helicopter", "position": [0, 50, 0]}])");
    ASSERT_NE(heli, nullptr);
    EXPECT_EQ(heli->name(), "HelicopterEnemy");
    EXPECT_EQ(heli->tag(), "AirEnemy");
    EXPECT_EQ(ts::LayerName(heli->layer()), "Enemy");
    ASSERT_NE(heli->getComponent<HelicopterBehaviour>(), nullptr);
    // Two flight behaviours share the helicopter and are told apart by their enabled flags: the
    // cruising one starts on and the pilot starts off.
    EXPECT_TRUE(heli->getComponent<HelicopterBehaviour>()->enabled());
    ASSERT_NE(heli->getComponent<HelicopterBehaviourF>(), nullptr);
    EXPECT_FALSE(heli->getComponent<HelicopterBehaviourF>()->enabled());
    const auto* launcher = heli->getComponent<ShootGuideMissile>();
    ASSERT_NE(launcher, nullptr);
    // The launch point must resolve to the rail inside this placed copy, since missiles leave from
    // there.
    EXPECT_EQ(launcher->launchPoint.get(), heli->findChild("MissileRail"));
    for (const char* part : {"Rotor", "TailRotor"})
        EXPECT_NE(heli->findChild(part), nullptr) << part;
}

struct ShotCase {
    const char* name;
    const char* enemy; // template
    const char* path;  // the placed copy's name
    int shots;
    int health; // left, when it lives
    const char* wreck;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class AirEnemyUnderFire : public ::testing::TestWithParam<ShotCase> {};

TEST_P(AirEnemyUnderFire, ThePlayersBulletsWearItDownToItsWreck) {
    const ShotCase& c = GetParam();
    AirWorld w;
    w.build(R"([{"template": ")" + std::string(c.enemy) + R"(", "position": [0, 50, 40]}])");
    w.frames(1);
    for (int i = 0; i < c.shots; ++i) {
        // The bullet starts 20 units short of the enemy with no rotation, so it flies along +z
        // straight into it.
        ASSERT_NE(w.spawn("bullet_normal", {0, 50, 20}), nullptr);
        // Each bullet gets time to land before the next is spawned, so the hits arrive one by one.
        w.frames(15);
    }
    // The enemy is looked up again by name because the last shot may have destroyed it, which
    // would leave an earlier pointer dangling.
    ts::Object* enemy = w.scene().find(c.path);
    const bool destroyed = c.health <= 0;
    EXPECT_EQ(enemy == nullptr, destroyed);
    EXPECT_EQ(w.clones(c.wreck).size(), destroyed ? 1u : 0u);
    if (enemy) {
        EXPECT_EQ(enemy->getComponent<DamageManager>()->health, c.health);
    }
}

// A bullet takes 10 health. The drone has 50 left after one hit and 10 after five, so it starts at
// 60 and the sixth destroys it; the helicopter drops from 100 to 90 and is gone at the tenth. The
// five-hit case guards against a wreck that comes one shot early.
INSTANTIATE_TEST_SUITE_P(
    Shots, AirEnemyUnderFire,
    ::testing::Values(ShotCase{"DroneOneHit", "drone", "Drone", 1, 50, "drone_Dead"},
                      ShotCase{"DroneFiveHits", "drone", "Drone", 5, 10, "drone_Dead"},
                      ShotCase{"DroneSixHitsDestroyIt", "drone", "Drone", 6, 0, "drone_Dead"},
                      ShotCase{"HelicopterOneHit", "enemy_helicopter", "HelicopterEnemy", 1, 90,
                               "helicopter_Dead"},
                      ShotCase{"HelicopterTenHitsDestroyIt", "enemy_helicopter", "HelicopterEnemy",
                               10, 0, "helicopter_Dead"}),
    ts::test::CaseName());

TEST(AirEnemyFire, AnEnemyHelicopterOnItsRouteHuntsDownAHoveringHelicopter) {
    AirWorld w;
    // Health is static and outlives a world, so it is set here to give the loop below a known
    // starting point.
    GlobalGameState::maxHealth = 100.0f;
    GlobalGameState::health = 100.0f;
    // Cruising south at 95 along a route towards the player hovering at (0, 60, 0); its pilot
    // takes over at 300 units and launches its homing missiles, which pass through itself.
    w.build(R"([
        {"name": "Route", "components": [{"type": "PatrolRoute", "points": ["Route/P0"]}],
         "children": [{"name": "P0", "position": [0, 95, 0], "components": [{"type": "PatrolPoint"}]}]},
        {"name": "Flight", "children": [
          {"template": "enemy_helicopter", "position": [0, 95, 330], "rotation": [0, 180, 0],
           "components": [{"type": "HelicopterBehaviour", "route": "Route"}]}]},
        {"template": "Player", "position": [0, 60, 0]}])");
    ts::Object* heli = w.scene().find("Flight/HelicopterEnemy");
    ASSERT_NE(heli, nullptr);
    w.frames(1);
    EXPECT_TRUE(heli->getComponent<HelicopterBehaviour>()->enabled()) << "330 units: cruising";
    // The deadline makes a hunt without a hit end in a failed expectation instead of an endless
    // loop.
    double until = 40.0;
    while (w.now() < until && GlobalGameState::health >= 100.0f)
        w.frames(1);
    EXPECT_LT(GlobalGameState::health, 100.0f) << "no missile hit in 40 s";
    // The hand-over must have swapped the two behaviours, as both would otherwise steer the same
    // helicopter.
    EXPECT_FALSE(heli->getComponent<HelicopterBehaviour>()->enabled());
    EXPECT_TRUE(heli->getComponent<HelicopterBehaviourF>()->enabled());
    EXPECT_EQ(heli->getComponent<DamageManager>()->health, 100) << "its own missiles pass it";
    for (const ts::LogLine& line : ts::Log::Lines())
        EXPECT_NE(line.level, ts::LogLevel::Error) << line.text;
}

} // namespace
} // namespace enemies_test
