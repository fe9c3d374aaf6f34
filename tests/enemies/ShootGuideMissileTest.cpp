// The enemy helicopter's missile launcher: launches only while switched on, at its interval of
// game time, from the launch point's position and rotation.
#include "enemies/EnemyTestKit.h"

#include "enemies/ShootGuideMissile.h"

namespace enemies_test {
namespace {

TEST(ShootGuideMissile, LaunchesFromItsPointAtItsIntervalWhileFiring) {
    EnemyWorld w;
    w.build(R"([{"name": "Heli", "position": [0, 50, 0], "rotation": [0, 90, 0],
                 "components": [{"type": "ShootGuideMissile", "launchPoint": "Heli/Rail",
                                 "missileTemplate": "test_round"}],
                 "children": [{"name": "Rail", "position": [0, -2, 3],
                               "rotation": [10, 0, 0]}]}])");
    auto* launcher = w.component<ShootGuideMissile>("Heli");
    w.runUntil(4.0);
    EXPECT_TRUE(w.clones("test_round").empty()); // switched off

    launcher->firing = true;
    w.frames(1);
    auto copies = w.clones("test_round");
    ASSERT_EQ(copies.size(), 1u); // more than 3 s since the last launch at time 0
    const ts::Object* rail = w.scene().find("Heli/Rail");
    EXPECT_LT(glm::length(copies[0]->position() - rail->position()), ts::test::kClose);
    EXPECT_GT(std::abs(glm::dot(copies[0]->rotation(), rail->rotation())), 0.9999f);
    const double launched = launcher->lastShotTime;

    w.runUntil(launched + 2.9);
    EXPECT_EQ(w.clones("test_round").size(), 1u);
    w.runUntil(launched + 3.1);
    EXPECT_EQ(w.clones("test_round").size(), 2u);

    launcher->firing = false;
    w.runUntil(launched + 10.0);
    EXPECT_EQ(w.clones("test_round").size(), 2u);
}

TEST(ShootGuideMissile, WithoutALaunchPointLaunchesNothing) {
    EnemyWorld w;
    w.build(R"([{"name": "Heli", "components": [{"type": "ShootGuideMissile",
                 "missileTemplate": "test_round", "firing": true}]}])");
    w.runUntil(7.0);
    EXPECT_TRUE(w.clones("test_round").empty());
}

} // namespace
} // namespace enemies_test
