// The jets' flight model: direct mode, braking, steering and the speed law.
#include "CaseName.h"
#include "JetTestKit.h"
#include "TestKit.h"

namespace {

using namespace jet_test;

// A jet whose pilot is switched off.
Json QuietJet(const Json& flight, const ts::Vec3& position = {0, 500, 0}) {
    // With the pilot disabled, the target and flags given by a test are what the flight model
    // works with.
    return Jet("Jet", position, flight, {{"enabled", false}});
}

struct SpeedCase {
    const char* name;
    bool speedUpEveryFrame;
    float lowest; // units per second, after 8 s
    float highest;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class FlightSpeed : public ::testing::TestWithParam<SpeedCase> {};

// 400 steps of 0.02 s are 8 s. The target lies 90000 ahead, and even 1050 units per second covers
// just 8400 in that time, so the jet flies straight and does not arrive.
TEST_P(FlightSpeed, SettlesByTheSpeedLaw) {
    const SpeedCase& c = GetParam();
    CombatWorld w;
    ts::Object* jet = w.build(QuietJet({{"flying", true}, {"targetPosition", {0, 500, 90000}}}));
    FlightSystem* flight = jet->getComponent<FlightSystem>();
    for (int i = 0; i < 400; ++i) {
        Steps(w, 1);
        if (c.speedUpEveryFrame)
            flight->SpeedUp();
    }
    // The body's real speed and the model's own figure must both fall in the range, so that they
    // cannot drift apart unnoticed.
    const float speed = glm::length(jet->getComponent<ts::Body>()->velocity());
    EXPECT_GE(speed, c.lowest);
    EXPECT_LE(speed, c.highest);
    EXPECT_GE(flight->flightSpeed(), c.lowest);
    EXPECT_LE(flight->flightSpeed(), c.highest);
}

// The extra speed decays towards 50, so settling at 100 leaves 50 as the base. The same base plus
// the 1000 that SpeedUp pulls towards gives the upper limit of 1050.
INSTANTIATE_TEST_SUITE_P(
    Law, FlightSpeed,
    ::testing::Values(SpeedCase{"SettlesAt100", false, 99.0f, 101.0f},
                      // Each call pulls a fifth of the way to 1000 extra; the step decay pulls
                      // a fiftieth back towards 50: the balance lies a little above 900.
                      SpeedCase{"RisesTowards1050UnderSpeedUp", true, 900.0f, 1050.0f}),
    ts::test::CaseName());

TEST(FlightSystem, DirectModeRunsAheadAt40WithTheBodyAtRest) {
    CombatWorld w;
    ts::Object* jet = w.build(QuietJet({{"directMode", true}, {"extraSpeed", 300}}));
    // A yaw of 90 degrees turns the nose from +z to +x, so 40 units in one second must show up on
    // x alone.
    jet->setEulerAngles({0, 90, 0});
    Steps(w, 50); // one second
    EXPECT_NEAR(jet->position().x, 40.0f, 0.5f);
    EXPECT_NEAR(jet->position().z, 0.0f, 0.01f);
    EXPECT_NEAR(jet->position().y, 500.0f, 0.01f);
    // The object is moved directly and not by its body, whose velocity stays near zero.
    EXPECT_LT(glm::length(jet->getComponent<ts::Body>()->velocity()), ts::test::kNear);
    EXPECT_FLOAT_EQ(jet->getComponent<FlightSystem>()->extraSpeed, 300.0f); // left alone
}

TEST(FlightSystem, NotFlyingBrakesToAStop) {
    CombatWorld w;
    ts::Object* jet = w.build(QuietJet({}));
    Steps(w, 1);
    // The jet is not flying by default, so the 200 set here has 100 steps, or two seconds, to die
    // away.
    jet->getComponent<ts::Body>()->setVelocity({0, 0, 200});
    Steps(w, 100);
    EXPECT_LT(glm::length(jet->getComponent<ts::Body>()->velocity()), 0.1f);
}

TEST(FlightSystem, WithoutABodyNothingMoves) {
    CombatWorld w;
    ts::Object* jet = w.build(
        {{"name", "Jet"},
         {"position", {0, 500, 0}},
         {"components",
          {{{"type", "FlightSystem"}, {"flying", true}, {"targetPosition", {300, 600, 0}}}}}});
    Steps(w, 50);
    EXPECT_EQ(jet->position(), ts::Vec3(0, 500, 0));
    EXPECT_EQ(jet->rotation(), ts::Quat(1, 0, 0, 0));
}

struct SteerCase {
    const char* name;
    ts::Vec3 target;  // world; the jet sits at (0, 500, 0) heading along +z
    ts::Vec3 towards; // unit direction the nose must have turned towards
};

void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

class FlightSteering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(FlightSteering, TurnsTheNoseTowardsTheTarget) {
    const SteerCase& c = GetParam();
    CombatWorld w;
    ts::Object* jet = w.build(QuietJet({{"flying", true},
                                        {"targetPosition", Vec(c.target)},
                                        {"rollFactor", 0.3},
                                        {"pitchFactor", 0.3},
                                        {"rotationRate", 1}}));
    // The nose starts along +z, at right angles to all four directions, so this is about 0. Half a
    // second later it must have grown by more than 0.05.
    const float before = glm::dot(jet->forward(), c.towards);
    Steps(w, 25);
    EXPECT_GT(glm::dot(jet->forward(), c.towards), before + 0.05f);
    // The velocity follows the nose.
    const ts::Vec3 v = jet->getComponent<ts::Body>()->velocity();
    // A value of 0.95 allows about 18 degrees between the path and the nose.
    EXPECT_GT(glm::dot(ts::Normalized(v), jet->forward()), 0.95f);
}

// Each target is 800 off the axis and 300 ahead, about 69 degrees from the nose, so a clear turn
// is needed.
INSTANTIATE_TEST_SUITE_P(Targets, FlightSteering,
                         ::testing::Values(SteerCase{"Right", {800, 500, 300}, {1, 0, 0}},
                                           SteerCase{"Left", {-800, 500, 300}, {-1, 0, 0}},
                                           SteerCase{"Above", {0, 1300, 300}, {0, 1, 0}},
                                           SteerCase{"Below", {0, -300, 300}, {0, -1, 0}}),
                         ts::test::CaseName());

} // namespace
