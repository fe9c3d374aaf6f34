// The unguided rocket: driven with jitter, no spin, goes off half a second early.
#include "CombatTestKit.h"

#include "combat/MoverMissile.h"
#include "physics/Body.h"

namespace {

using combat_test::CombatWorld;

// Fires one explosive rocket built from JSON and checks its flight and its end in a CombatWorld.
// Rocket merges a test's mover settings with a Damage component whose impact effect marks the
// explosion, and adds a Body unless told not to. The flight test reads that body's velocity after
// each frame, while the life tests step the clock and count live objects by name.
ts::Json Rocket(const ts::Json& mover, bool withBody = true) {
    ts::Json m = mover;
    m["type"] = "MoverMissile";
    ts::Json components = {
        m, {{"type", "Damage"}, {"effectTemplate", "test_impact"}, {"explosive", true}}};
    if (withBody)
        components.push_back({{"type", "Body"}, {"useGravity", false}});
    return {{"name", "rocket"}, {"components", components}};
}

TEST(MoverMissileFlight, VelocityLawWithinTheJitterAndNoSpin) {
    CombatWorld w;
    ts::Object* rocket = w.build(Rocket({{"speed", 1000}, {"noise", {1, 2, 3}}}));
    ts::Body* body = rocket->getComponent<ts::Body>();
    for (int i = 0; i < 20; ++i) {
        body->setAngularVelocity({1.0f, 1.0f, 1.0f});
        // Velocity is speed times frame time, 1000 x 0.02 = 20 along z, give or take the noise of
        // 1, 2 and 3 on the axes.
        w.frames(1, 0.02f);
        const ts::Vec3 v = body->velocity();
        EXPECT_LE(std::abs(v.x), 1.0f + ts::test::kClose);
        EXPECT_LE(std::abs(v.y), 2.0f + ts::test::kClose);
        EXPECT_LE(std::abs(v.z - 20.0f), 3.0f + ts::test::kClose);
        EXPECT_EQ(body->angularVelocity(), ts::Vec3(0.0f));
    }
    EXPECT_FLOAT_EQ(rocket->getComponent<MoverMissile>()->speed, 1000.0f);
}

TEST(MoverMissileLife, GoesOffInTheFirstFrameAtFourAndAHalfSeconds) {
    CombatWorld w;
    w.build(Rocket({{"lifetime", 5.0}}));
    w.frames(269); // 4.48 s; the mover started at 1/60 s
    EXPECT_EQ(w.count("rocket"), 1);
    EXPECT_EQ(w.count("test_impact(Clone)"), 0);
    // The end falls due at 1/60 + 5.0 - 0.5 = 4.517 s, which is frame 271.
    w.frames(2);
    EXPECT_EQ(w.count("rocket"), 0);
    EXPECT_EQ(w.count("test_impact(Clone)"), 1);
}

TEST(MoverMissileLife, WithoutBodyLogsOnceAndStillGoesOff) {
    CombatWorld w;
    w.build(Rocket({{"lifetime", 1.0}}, false));
    w.frames(10);
    int lines = 0;
    // Ten frames have run by now, so a report made every frame would be counted more than once.
    for (const ts::LogLine& line : ts::Log::Lines())
        lines += line.text.find("needs a Body") != std::string::npos;
    EXPECT_EQ(lines, 1);
    w.frames(25); // past 0.5 s
    EXPECT_EQ(w.count("test_impact(Clone)"), 1);
}

} // namespace
