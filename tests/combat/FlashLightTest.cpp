// The fading light: intensity falls by fadeRate per second with no lower bound.
#include "CombatTestKit.h"

#include "combat/FlashLight.h"
#include "render/Light.h"

namespace {

using combat_test::CombatWorld;

TEST(FlashLightFade, FallsThroughZeroWithoutAClamp) {
    CombatWorld w;
    ts::Object* flash = w.build(
        {{"name", "flash"},
         {"components", {{{"type", "Light"}, {"intensity", 1.0}}, {{"type", "FlashLight"}}}}});
    // The steps add up on the same light. 15 frames are 0.25 s and take off 0.5, so the default
    // fade rate is 2 per second and the third step goes below zero.
    const struct {
        int frames;
        float intensity;
    } steps[] = {{15, 0.5f}, {15, 0.0f}, {15, -0.5f}};
    for (const auto& step : steps) {
        w.frames(step.frames);
        EXPECT_NEAR(flash->getComponent<ts::Light>()->intensity, step.intensity, ts::test::kClose);
    }
}

TEST(FlashLightFade, WithoutALightDoesNothing) {
    CombatWorld w;
    w.build({{"name", "flash"}, {"components", {{{"type", "FlashLight"}}}}});
    w.frames(5);
    EXPECT_EQ(w.count("flash"), 1);
}

TEST(FlashLightFade, FadesALightAddedLaterAndForgetsOneRemoved) {
    CombatWorld w;
    ts::Object* flash = w.build({{"name", "flash"}, {"components", {{{"type", "FlashLight"}}}}});
    w.frames(5);
    // The light arrives after the fader has already run, so it must be found later than at
    // start-up.
    auto* light = flash->addComponent<ts::Light>();
    light->intensity = 1.0f;
    w.frames(15);
    EXPECT_NEAR(light->intensity, 0.5f, ts::test::kClose);
    flash->removeComponent(light);
    // These frames run with the first light gone. The fader must not hold on to it, and must pick
    // up the second one afterwards.
    w.frames(5);
    EXPECT_EQ(flash->getComponent<ts::Light>(), nullptr);
    auto* second = flash->addComponent<ts::Light>();
    second->intensity = 1.0f;
    w.frames(15);
    EXPECT_NEAR(second->intensity, 0.5f, ts::test::kClose);
}

} // namespace
