// The flying enemies as the game ships them: placed in a scene, they count as air enemies, turn
// their moving parts and lose health to the player's real shots until they leave their wreck.
#include "CaseName.h"
#include "enemies/AirWorld.h"

#include "combat/DamageManager.h"
#include "enemies/DronePropellerRotate.h"
#include "enemies/enemyHealthBar.h"

#include "engine/Layers.h"
#include "physics/Body.h"

namespace enemies_test {
namespace {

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
    EXPECT_LT(std::abs(glm::dot(propeller->localRotation(), before)), 0.999f);
}

struct ShotCase {
    const char* name;
    int shots;
    int health; // left on the drone, when it lives
    bool destroyed;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class DroneUnderFire : public ::testing::TestWithParam<ShotCase> {};

TEST_P(DroneUnderFire, ThePlayersBulletsWearItDownToItsWreck) {
    const ShotCase& c = GetParam();
    AirWorld w;
    w.build(R"([{"template": "drone", "position": [0, 50, 40]}])");
    w.frames(1);
    for (int i = 0; i < c.shots; ++i) {
        ASSERT_NE(w.spawn("bullet_normal", {0, 50, 20}), nullptr);
        w.frames(15);
    }
    ts::Object* drone = w.scene().find("Drone");
    EXPECT_EQ(drone == nullptr, c.destroyed);
    EXPECT_EQ(w.clones("drone_Dead").size(), c.destroyed ? 1u : 0u);
    if (drone)
        EXPECT_EQ(drone->getComponent<DamageManager>()->health, c.health);
}

INSTANTIATE_TEST_SUITE_P(Shots, DroneUnderFire,
                         ::testing::Values(ShotCase{"OneHit", 1, 50, false},
                                           ShotCase{"FiveHits", 5, 10, false},
                                           ShotCase{"SixHitsDestroyIt", 6, 0, true}),
                         ts::test::CaseName());

} // namespace
} // namespace enemies_test
