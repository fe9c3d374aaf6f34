// Particle emitters: what they throw, how long it lives, and that effects follow game time.
#include "RenderTestKit.h"

#include "CaseName.h"
#include "render/ParticleEmitter.h"

namespace ts::test {
namespace {

// Runs emitters inside a real engine, frame by frame at 1/60 s, and inspects the particles alive
// afterwards. Most tests describe an emitter by its JSON fields, let emitter() build it on "Fx",
// advance time with frames() and compare particle counts, sizes, colours or positions with values
// worked out from rate, lifetime and gravity.
class ParticleEmitterTest : public RenderTest {
protected:
    // An emitter on "Fx" at (0, 10, 0) with the given fields (JSON object members).
    ParticleEmitter& emitter(const std::string& fields) {
        // The fields are pasted behind a comma, so at least one member must be given or the JSON
        // will not parse.
        build(R"({"objects": [{"name": "Fx", "position": [0, 10, 0], "components": [
            {"type": "ParticleEmitter", )" +
              fields + "}]}]}");
        return *engine->scene()->find("Fx")->getComponent<ParticleEmitter>();
    }
};

struct EmissionCase {
    const char* name;
    const char* fields;
    float seconds;   // run for this long in frames of 1/60 s
    int least, most; // live particles then
};
// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const EmissionCase& c, std::ostream* os) {
    *os << c.name;
}

class ParticleEmission : public ParticleEmitterTest,
                         public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmission, LiveParticles) {
    const EmissionCase& c = GetParam();
    ParticleEmitter& e = emitter(c.fields);
    // The added half rounds to the nearest frame, so a product just below a whole number does not
    // lose one: 1.1 s is 66 frames.
    frames(static_cast<int>(c.seconds * 60.0f + 0.5f));
    const int live = static_cast<int>(e.particles().size());
    EXPECT_GE(live, c.least);
    EXPECT_LE(live, c.most);
}

// At 30 per second, 2 s give about 60 particles, a duration of 0.5 s stops at about 15, and a
// lifetime of 0.5 s also levels off at 15, as deaths then match births. The ranges allow for a
// particle more or less at the frame boundaries.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParticleEmission,
    ::testing::Values(
        EmissionCase{"burst at start", R"("burst": 40, "lifetime": [2, 2])", 0.5f, 40, 40},
        EmissionCase{"burst dies with its lifetime", R"("burst": 40, "lifetime": [1, 1])", 1.1f, 0,
                     0},
        EmissionCase{"rate per second", R"("rate": 30, "lifetime": [5, 5])", 2.0f, 58, 61},
        EmissionCase{"rate stops after the duration",
                     R"("rate": 30, "duration": 0.5, "lifetime": [5, 5])", 2.0f, 14, 16},
        EmissionCase{"rate keeps as many as live", R"("rate": 30, "lifetime": [0.5, 0.5])", 3.0f,
                     14, 16},
        EmissionCase{"cap on live particles", R"("burst": 500, "maxParticles": 64)", 0.1f, 64, 64}),
    CaseName());

TEST_F(ParticleEmitterTest, SizeAndColourRunFromStartToEndOverTheLife) {
    ParticleEmitter& e = emitter(R"("burst": 1, "lifetime": [2, 2], "size": [1, 5],
        "startColor": [1, 1, 1, 1], "endColor": [1, 0, 0, 0])");
    frames(60); // half the life
    ASSERT_EQ(e.particles().size(), 1u);
    const ParticleEmitter::Particle& p = e.particles()[0];
    // Halfway from 1 to 5 is 3. The size grows by 2 a second, or 0.033 a frame, so the tolerance
    // of 0.05 allows for one frame of difference.
    EXPECT_NEAR(e.sizeOf(p), 3.0f, 0.05f);
    EXPECT_NEAR(e.colorOf(p).g, 0.5f, 0.02f);
    EXPECT_NEAR(e.colorOf(p).a, 0.5f, 0.02f);
}

TEST_F(ParticleEmitterTest, ParticlesFlyOutFallAndSlow) {
    // Straight up at 10 units per second against gravity of 10: at rest at the top after 1 s.
    ParticleEmitter& e = emitter(R"("burst": 8, "lifetime": [5, 5], "speed": [10, 10],
        "direction": [0, 1, 0], "spread": 0, "gravity": 10)");
    frames(60);
    for (const ParticleEmitter::Particle& p : e.particles()) {
        // Climbing for 1 s gives 10 - 10 / 2 = 5 units above the emitter's height of 10, hence 15.
        EXPECT_NEAR(e.worldPosition(p).y, 15.0f, 0.3f);
        EXPECT_NEAR(glm::length(p.velocity), 0.0f, 0.3f);
    }
}

TEST_F(ParticleEmitterTest, LocalParticlesRideWithTheirObjectAndWorldOnesStayBehind) {
    build(R"({"objects": [
        {"name": "Local", "components": [{"type": "ParticleEmitter", "burst": 1,
            "lifetime": [5, 5], "localSpace": true}]},
        {"name": "World", "components": [{"type": "ParticleEmitter", "burst": 1,
            "lifetime": [5, 5]}]}]})");
    // The bursts must be thrown before the objects move, or both particles would start at the new
    // place.
    frames(1);
    for (const char* name : {"Local", "World"})
        engine->scene()->find(name)->setPosition({100, 0, 0});
    frames(1);
    const ParticleEmitter& local = *engine->scene()->find("Local")->getComponent<ParticleEmitter>();
    const ParticleEmitter& world = *engine->scene()->find("World")->getComponent<ParticleEmitter>();
    ASSERT_EQ(local.particles().size(), 1u);
    ASSERT_EQ(world.particles().size(), 1u);
    EXPECT_NEAR(local.worldPosition(local.particles()[0]).x, 100.0f, 1e-3f);
    EXPECT_NEAR(world.worldPosition(world.particles()[0]).x, 0.0f, 1e-3f);
}

TEST_F(ParticleEmitterTest, APausedGameHoldsItsEffects) {
    ParticleEmitter& e = emitter(R"("burst": 10, "rate": 20, "lifetime": [1, 1])");
    frames(6);
    const size_t before = e.particles().size();
    const float age = e.particles()[0].age;
    engine->setTimeScale(0.0f);
    // Two seconds of frames are twice the lifetime: if effects ignored the time scale, the whole
    // burst would be dead and its ages changed.
    frames(120);
    EXPECT_EQ(e.particles().size(), before);
    EXPECT_EQ(e.particles()[0].age, age);
}

} // namespace
} // namespace ts::test
