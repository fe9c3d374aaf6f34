// The route step as a plain mover drives it: along its own facing, turning gradually, still
// steering at a point in the frame it reaches it; and standing still without a route.
#include "enemies/EnemyTestKit.h"

#include "enemies/PatrolMoveController.h"

namespace enemies_test {
namespace {

// A boat at `at` with heading `heading` (degrees) on a two-point loop P0 (0,0,0), P1 (100,0,0).
ts::Object* BoatOnRoute(EnemyWorld& w, const char* at, float heading, float turnSpeed,
                        const char* route = "\"Route\"") {
    w.build(std::string(R"([
        {"name": "Route", "components": [{"type": "PatrolRoute",
                                          "points": ["Route/P0", "Route/P1"]}],
         "children": [{"name": "P0", "components": [{"type": "PatrolPoint"}]},
                      {"name": "P1", "position": [100, 0, 0],
                       "components": [{"type": "PatrolPoint"}]}]},
        {"name": "Boat", "position": )") +
            at + R"(, "rotation": [0, )" + std::to_string(heading) +
            R"(, 0], "components": [{"type": "PatrolMoveController", "route": )" + route +
            R"(, "turnSpeed": )" + std::to_string(turnSpeed) + "}]}]");
    return w.scene().find("Boat");
}

TEST(PatrolMoveController, DrivesAlongItsOwnFacingAndTurnsGradually) {
    EnemyWorld w;
    // Heading +z while the route's first point lies behind, towards -z.
    ts::Object* boat = BoatOnRoute(w, "[0, 0, 40]", 0, 0.3f);
    w.frames(1);
    const ts::Vec3 moved = boat->position() - ts::Vec3(0, 0, 40);
    EXPECT_NEAR(glm::length(moved), 10.0f * kStep, ts::test::kClose);
    EXPECT_GT(moved.z, 0.19f); // onwards along the nose, not straight at the point
    w.frames(200);
    // After four seconds it has turned only part of the way round.
    EXPECT_GT(glm::dot(boat->forward(), ts::kForward), -0.99f);
    EXPECT_LT(glm::dot(boat->forward(), ts::kForward), 0.99f);
}

TEST(PatrolMoveController, SteersAtThePointJustReachedForOneMoreFrame) {
    EnemyWorld w;
    ts::Object* boat = BoatOnRoute(w, "[0, 0, -0.3]", 90, 1000.0f);
    w.frames(1);
    EXPECT_EQ(boat->getComponent<PatrolMoveController>()->currentPointIndex, 1);
    EXPECT_GT(glm::dot(boat->forward(), ts::kForward), 0.999f); // faced P0, not P1
    w.frames(1);
    EXPECT_GT(glm::dot(boat->forward(), ts::kRight), 0.99f); // now P1
}

TEST(PatrolMoveController, AdvancesOnlyWhenItComesWithinReach) {
    EnemyWorld w;
    // Abeam of P0 and heading past it: the slow turn carries it beyond the point, and it
    // circles it without coming within reach.
    ts::Object* boat = BoatOnRoute(w, "[-20, 0, -3]", 90, 0.3f);
    auto* mover = boat->getComponent<PatrolMoveController>();
    float nearest = 1e9f;
    bool passed = false;
    for (int frame = 0; frame < 1500; ++frame) {
        w.frames(1);
        nearest = std::min(nearest, glm::length(boat->position()));
        passed = passed || boat->position().x > 5.0f;
    }
    EXPECT_TRUE(passed);
    EXPECT_GT(nearest, mover->reachDistance);
    EXPECT_EQ(mover->currentPointIndex, 0);
    // Turning faster, it closes in; the index moves on in the frame it starts within reach.
    mover->turnSpeed = 5.0f;
    float before = 0.0f;
    for (int frame = 0; frame < 1500 && mover->currentPointIndex == 0; ++frame) {
        before = glm::length(boat->position());
        w.frames(1);
    }
    EXPECT_EQ(mover->currentPointIndex, 1);
    EXPECT_LT(before, mover->reachDistance);
}

TEST(PatrolMoveController, StandsStillWithoutARoute) {
    EnemyWorld w;
    ts::Object* boat = BoatOnRoute(w, "[5, 0, 5]", 0, 0.3f, "null");
    w.frames(10);
    EXPECT_EQ(boat->position(), ts::Vec3(5, 0, 5));
}

} // namespace
} // namespace enemies_test
