// Gun rounds: the velocity law, facing the motion, speed growth and the whole-second lifetime.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/MoverBullet.h"
#include "physics/Body.h"

namespace {

using combat_test::CombatWorld;

// Builds single gun rounds from JSON, steps them frame by frame and checks speed, velocity, facing
// and lifetime. The growth cases run whole physics steps and compare the resulting speed, while
// the flight tests read or overwrite the body's velocity between frames. The life tests count
// objects by name, both for the round and for an effect it could leave behind. Lifetimes elsewhere
// are long enough for the round to outlast the frames played, so its pointer stays usable.
ts::Json Bullet(const ts::Json& mover) {
    ts::Json m = mover;
    m["type"] = "MoverBullet";
    return {{"name", "round"}, {"components", {m, {{"type", "Body"}, {"useGravity", false}}}}};
}

struct GrowthCase {
    float speed, maxSpeed, acceleration;
    int steps;
    float expected;
};
void PrintTo(const GrowthCase& c, std::ostream* os) {
    *os << "speed " << c.speed << " steps " << c.steps;
}

class MoverBulletGrowth : public ::testing::TestWithParam<GrowthCase> {};

// A step adds the acceleration squared while the speed is below the maximum, without clamping:
// 79.5 + 4 = 83.5 passes 80 and then stays. From 10 with acceleration 3, two steps give 10 + 9 + 9
// = 28.
TEST_P(MoverBulletGrowth, GrowsByAccelerationSquaredPerStep) {
    const GrowthCase& c = GetParam();
    CombatWorld w;
    ts::Object* round = w.build(Bullet({{"lifetime", 5},
                                        {"speed", c.speed},
                                        {"maxSpeed", c.maxSpeed},
                                        {"acceleration", c.acceleration}}));
    // Frames as long as the fixed step make one frame one physics step, so the loop count equals
    // the number of growth steps.
    const float step = w.engine.time().fixedDeltaTime;
    for (int i = 0; i < c.steps; ++i)
        w.frames(1, step);
    EXPECT_FLOAT_EQ(round->getComponent<MoverBullet>()->speed, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, MoverBulletGrowth,
                         ::testing::Values(GrowthCase{79.5f, 80.0f, 2.0f, 1,
                                                      83.5f}, // overshoot once
                                           GrowthCase{79.5f, 80.0f, 2.0f, 3, 83.5f},
                                           GrowthCase{10.0f, 80.0f, 3.0f, 2, 28.0f},
                                           GrowthCase{80.0f, 80.0f, 5.0f, 4, 80.0f}),
                         ts::test::CaseName());

TEST(MoverBulletFlight, PropelledFollowsTheVelocityLaw) {
    CombatWorld w;
    // A maximum of 0 rules out growth, so the speed stays at 500 and the expected velocity is 10
    // along the nose.
    ts::Json json = Bullet({{"lifetime", 5}, {"propelled", true}, {"speed", 500}, {"maxSpeed", 0}});
    json["rotation"] = {0, 90, 0}; // nose along +x
    ts::Object* round = w.build(json);
    w.frames(1, 0.02f);
    const ts::Vec3 v = round->getComponent<ts::Body>()->velocity();
    EXPECT_NEAR(v.x, 500.0f * 0.02f, ts::test::kNear);
    EXPECT_NEAR(v.y, 0.0f, ts::test::kNear);
    EXPECT_NEAR(v.z, 0.0f, ts::test::kNear);
}

TEST(MoverBulletFlight, FreeFlightFacesItsVelocity) {
    CombatWorld w;
    ts::Object* round = w.build(Bullet({{"lifetime", 5}}));
    w.frames(1, 0.02f);
    round->getComponent<ts::Body>()->setVelocity({0.0f, 0.0f, 0.0f});
    const ts::Quat before = round->rotation();
    w.frames(1, 0.02f);
    EXPECT_NEAR(glm::dot(before, round->rotation()), 1.0f, ts::test::kTight)
        << "zero velocity keeps it";
    // The velocity has length 5, so the nose should swing to about (0.6, 0.8, 0).
    round->getComponent<ts::Body>()->setVelocity({3.0f, 4.0f, 0.0f});
    w.frames(1, 0.02f);
    const ts::Vec3 f = round->forward();
    const ts::Vec3 v = round->getComponent<ts::Body>()->velocity();
    EXPECT_GT(glm::dot(f, ts::Normalized(v)), 0.9999f);
}

TEST(MoverBulletLife, DisappearsAfterItsLifetimeWithoutEffect) {
    CombatWorld w;
    ts::Json json = Bullet({{"lifetime", 2}});
    // The effect would show up as a clone if the round went off, so a count of zero proves that
    // expiry does not trigger it.
    json["components"].push_back({{"type", "Damage"}, {"effectTemplate", "test_impact"}});
    w.build(json);
    // The two counts bracket the end of life between frames 118 and 121 without tying the test to
    // one exact frame.
    w.frames(118);
    EXPECT_EQ(w.count("round"), 1);
    w.frames(3);
    EXPECT_EQ(w.count("round"), 0);
    EXPECT_EQ(w.count("test_impact(Clone)"), 0);
}

TEST(MoverBulletLife, WithoutBodyDoesNothingSilently) {
    CombatWorld w;
    ts::Object* round =
        w.build({{"name", "round"},
                 {"components", {{{"type", "MoverBullet"}, {"lifetime", 1}, {"speed", 1}}}}});
    // Only 0.06 s pass, well within the lifetime of 1, so the round still exists when its speed is
    // read.
    w.frames(3, 0.02f);
    EXPECT_FLOAT_EQ(round->getComponent<MoverBullet>()->speed, 1.0f);
    EXPECT_FALSE(ts::Log::Contains(ts::LogLevel::Error, "MoverBullet"));
}

} // namespace
