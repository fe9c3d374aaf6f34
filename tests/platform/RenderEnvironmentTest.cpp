/*
 * Checks how a scene's environment block becomes render settings and how the lights of a frame are
 * gathered. The first group passes JSON straight to `ParseEnvironment`, which fills an
 * `Environment` and returns an error text that is empty on success. The lighting group runs on an
 * engine with a scene and builds objects from scene JSON. It then calls `GatherLighting` with an
 * environment and an eye position, and compares the sun and the point lights it returns. Light
 * colours come back already multiplied by intensity.
 */
#include "RenderTestKit.h"

#include "render/Light.h"
#include "render/RenderEnvironment.h"
#include "render/WindowSystem.h"

namespace ts::test {
namespace {

TEST(RenderEnvironment, ReadsEveryKey) {
    Environment env;
    const std::string error = ParseEnvironment(Json::parse(R"({
        "sky": [0.1, 0.2, 0.3], "ambient": [0.4, 0.5, 0.6],
        "fog": {"color": [0.7, 0.8, 0.9], "start": 10, "end": 50},
        "sun": {"direction": [0, -2, 0], "color": [1, 0.5, 0], "intensity": 0.5}})"),
                                               "scene 'x'", env);
    ASSERT_EQ(error, "");
    EXPECT_EQ(*env.sky, Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(env.ambient, Vec3(0.4f, 0.5f, 0.6f));
    EXPECT_TRUE(env.fog.enabled);
    EXPECT_EQ(*env.fog.color, Vec3(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(env.fog.start, 10.0f);
    EXPECT_EQ(env.fog.end, 50.0f);
    EXPECT_EQ(env.sun.direction, Vec3(0, -1, 0)); // made unit
    EXPECT_EQ(env.sun.intensity, 0.5f);
}

TEST(RenderEnvironment, EmptyBlockKeepsDefaultsAndFogCanBeSwitchedOff) {
    // The same `env` goes through all three calls, so the last one shows that `false` turns off
    // fog that an earlier block switched on.
    Environment env;
    ASSERT_EQ(ParseEnvironment(Json::object(), "s", env), "");
    // An absent sky is an empty optional and not a default colour, so code that reads it must test
    // it first.
    EXPECT_FALSE(env.sky.has_value());
    EXPECT_FALSE(env.fog.enabled);
    // The presence of the object is enough to switch fog on, even with no keys in it.
    ASSERT_EQ(ParseEnvironment(Json::parse(R"({"fog": {}})"), "s", env), "");
    EXPECT_TRUE(env.fog.enabled);
    EXPECT_FALSE(env.fog.color.has_value()); // the sky's colour
    ASSERT_EQ(ParseEnvironment(Json::parse(R"({"fog": false})"), "s", env), "");
    EXPECT_FALSE(env.fog.enabled);
}

TEST(RenderEnvironment, SkyDomesFromPresetsAndTheirOwnColours) {
    Environment env;
    ASSERT_EQ(ParseEnvironment(Json::parse(R"({"sky": "night"})"), "s", env), "");
    ASSERT_TRUE(env.dome.has_value());
    EXPECT_GT(env.dome->stars, 0.0f);
    EXPECT_EQ(*env.sky, env.dome->horizon); // the fog's default colour is the dome's horizon
    // Keys after the preset change it, whatever their order in the file.
    ASSERT_EQ(ParseEnvironment(
                  Json::parse(R"({"sky": {"zenith": [0, 0, 1], "preset": "dusk", "stars": 0.5}})"),
                  "s", env),
              "");
    // The plain preset serves as the reference: the horizon is not named in the block and must
    // still be dusk's, while the zenith and stars given there win over it.
    SkyDome dusk;
    ASSERT_TRUE(SkyPreset("dusk", dusk));
    EXPECT_EQ(env.dome->zenith, Vec3(0, 0, 1));
    EXPECT_EQ(env.dome->horizon, dusk.horizon);
    EXPECT_EQ(env.dome->stars, 0.5f);
    // A flat colour takes the dome away again.
    ASSERT_EQ(ParseEnvironment(Json::parse(R"({"sky": [0.2, 0.3, 0.4]})"), "s", env), "");
    // `env` still held the dusk dome from the call before, so the parser has to clear it and not
    // merely set the colour.
    EXPECT_FALSE(env.dome.has_value());
    EXPECT_EQ(*env.sky, Vec3(0.2f, 0.3f, 0.4f));
}

TEST(RenderEnvironment, ReadsTheLooksOfTerrainWaterAndShadows) {
    Environment env;
    ASSERT_EQ(ParseEnvironment(Json::parse(R"({
        "terrain": {"sandTop": -2, "snowLine": 90, "rockSlope": 0.3, "tile": 12, "detail": 40,
                    "snow": "textures/ice.png"},
        "water": {"deep": [0, 0.1, 0.2], "waveHeight": 0.5, "shore": 3, "opacity": 0.6},
        "shadows": {"strength": 0.4, "distance": 180}})"),
                               "s", env),
              "");
    EXPECT_EQ(env.terrain.sandTop, -2.0f);
    EXPECT_EQ(env.terrain.snowLine, 90.0f);
    EXPECT_EQ(env.terrain.tile, 12.0f);
    EXPECT_EQ(env.terrain.snow, "textures/ice.png");
    // Comparing with a default-constructed look checks that a key left out keeps its default,
    // without repeating the default's value here.
    EXPECT_EQ(env.terrain.grass, TerrainLook{}.grass);
    EXPECT_EQ(env.water.deep, Vec3(0, 0.1f, 0.2f));
    EXPECT_EQ(env.water.opacity, 0.6f);
    EXPECT_EQ(env.water.waveSpeed, WaterLook{}.waveSpeed);
    EXPECT_EQ(env.shadows.strength, 0.4f);
    EXPECT_EQ(env.shadows.distance, 180.0f);
}

TEST(RenderEnvironment, QualityNamesReadBackAndOthersAreRefused) {
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
        RenderQuality read = RenderQuality::Medium;
        EXPECT_TRUE(ParseRenderQuality(RenderQualityName(q), read));
        EXPECT_EQ(read, q);
    }
    // Starts at a value the refused names must not change: a failed parse leaves its output as it
    // was.
    RenderQuality read = RenderQuality::High;
    EXPECT_FALSE(ParseRenderQuality("auto", read));
    EXPECT_FALSE(ParseRenderQuality("Ultra", read));
    EXPECT_EQ(read, RenderQuality::High);
}

TEST(RenderEnvironment, ErrorsNameTheSceneTheKeyAndWhatWasExpected) {
    struct Case {
        const char* block;
        // A fragment looked for anywhere in the message, so a case may leave out the scene prefix
        // or the end of a long list of keys. The first two cases include the scene name.
        const char* error;
    };
    const Case cases[] = {
        {R"([1, 2])", "scene 'sea': environment: expected an object"},
        {R"({"sky": "blue"})", "scene 'sea': environment/sky: expected a colour [r, g, b]"},
        {R"({"sky": [1, 1]})", "environment/sky: expected a colour [r, g, b]"},
        {R"({"ambient": [0, -1, 0]})",
         "environment/ambient: colour components must not be negative"},
        {R"({"fog": {"start": "near"}})", "environment/fog/start: expected a number"},
        {R"({"fog": {"start": 100, "end": 50}})",
         "environment/fog: \"end\" must lie beyond \"start\""},
        {R"({"fog": {"density": 1}})", "environment/fog/density: unknown key (color, start, end)"},
        {R"({"fog": true})", "environment/fog: expected an object"},
        {R"({"sun": {"direction": [0, 0, 0]}})",
         "environment/sun/direction: the direction must not be zero"},
        {R"({"sun": {"intensity": [1]}})", "environment/sun/intensity: expected a number"},
        {R"({"stars": 5})",
         "environment/stars: unknown key (sky, ambient, fog, sun, terrain, water, shadows)"},
        {R"({"sky": "noon"})", "environment/sky: expected a colour [r, g, b], \"day\""},
        {R"({"sky": {"preset": "storm"}})",
         "environment/sky/preset: expected \"day\", \"dusk\" or \"night\""},
        {R"({"sky": {"zenith": [1, 2]}})", "environment/sky/zenith: expected a colour"},
        {R"({"sky": {"moon": 1}})", "environment/sky/moon: unknown key (preset, zenith"},
        {R"({"terrain": {"tile": 0}})", "environment/terrain/tile: must be more than 0"},
        {R"({"terrain": {"rock": ""}})", "environment/terrain/rock: expected an asset path"},
        {R"({"water": {"opacity": 2}})", "environment/water/opacity: must lie in 0..1"},
        {R"({"water": {"foam": 1}})", "environment/water/foam: unknown key (deep, shallow"},
        {R"({"shadows": {"strength": 1.5}})", "environment/shadows/strength: must lie in 0..1"},
        {R"({"shadows": {"distance": -1}})", "environment/shadows/distance:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // A fresh environment for each case, so nothing set before one error can affect the next
        // block.
        Environment env;
        const std::string error = ParseEnvironment(Json::parse(c.block), "scene 'sea'", env);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

class RenderLightingTest : public RenderTest {};

TEST_F(RenderLightingTest, SceneWithABadEnvironmentLoadsWithDefaultsAndALogLine) {
    std::vector<Object*> roots;
    Scene& scene = *engine->scene();
    // The sky is valid but the fog is not, since its end of -1 does not lie beyond its start. The
    // block is taken whole or not at all, so the red sky is dropped too.
    scene.setEnvironment(Json::parse(R"({"sky": [1, 0, 0], "fog": {"end": -1}})"));
    // Called by hand because the environment was replaced after the scene had been loaded; this
    // call is what reads the new block.
    WindowSystem::Of(*engine).sceneLoaded(scene);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "scene 'empty': environment/fog"));
    EXPECT_FALSE(WindowSystem::Of(*engine).environment().sky.has_value());
}

TEST_F(RenderLightingTest, PointLightsFadeWithIntensityAndDarkOnesGiveNoLight) {
    // Only the first two lights may come through. Zero or negative intensity, zero range and a
    // disabled component each drop a light, so it does not take up one of the limited places.
    build(R"({"objects": [
        {"name": "Full", "position": [1, 0, 0], "components": [{"type": "Light", "intensity": 1, "color": [1, 0.5, 0]}]},
        {"name": "Fading", "position": [2, 0, 0], "components": [{"type": "Light", "intensity": 0.25, "color": [1, 0.5, 0]}]},
        {"name": "Dark", "position": [3, 0, 0], "components": [{"type": "Light", "intensity": 0}]},
        {"name": "Negative", "position": [4, 0, 0], "components": [{"type": "Light", "intensity": -2}]},
        {"name": "No range", "position": [5, 0, 0], "components": [{"type": "Light", "range": 0}]},
        {"name": "Off", "position": [6, 0, 0], "components": [{"type": "Light", "enabled": false}]}]})");
    const FrameLighting lights = GatherLighting(*engine->scene(), Environment{}, Vec3(0.0f));
    ASSERT_EQ(lights.points.size(), 2u);
    EXPECT_EQ(lights.points[0].color, Vec3(1.0f, 0.5f, 0.0f));
    // 0.25 * (1, 0.5, 0) gives (0.25, 0.125, 0); these values are exact in binary, so plain
    // equality works.
    EXPECT_EQ(lights.points[1].color, Vec3(0.25f, 0.125f, 0.0f));
    // A light fading over frames is read afresh every frame.
    engine->scene()->find("Full")->getComponent<Light>()->intensity = 0.1f;
    const FrameLighting later = GatherLighting(*engine->scene(), Environment{}, Vec3(0.0f));
    EXPECT_NEAR(later.points[0].color.x, 0.1f, 1e-6f);
}

// The lights stand at x = 0, 10, ... 110 and the eye at 115. The eight nearest are therefore those
// from 110 down to 40, and the four from 0 to 30 are left out.
TEST_F(RenderLightingTest, KeepsTheEightPointLightsNearestTheEye) {
    std::string objects;
    // The raw strings are cut around the index, so light 3 becomes `{"name": "L3", "position":
    // [30, 0, 0], ...}`; every object but the first is preceded by a comma to keep the JSON valid.
    for (int i = 0; i < 12; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) +
                   R"(", "position": [)" + std::to_string(i * 10) +
                   R"(, 0, 0], "components": [{"type": "Light"}]})";
    build(R"({"objects": [)" + objects + "]}");
    const FrameLighting lights = GatherLighting(*engine->scene(), Environment{}, Vec3(115, 0, 0));
    ASSERT_EQ(lights.points.size(), static_cast<size_t>(kMaxPointLights));
    // The nearest light comes first although it was built last, so the result is ordered by
    // distance and not by scene order.
    EXPECT_EQ(lights.points.front().position.x, 110.0f);
    for (const PointLightSample& p : lights.points)
        EXPECT_GE(p.position.x, 40.0f);
}

TEST_F(RenderLightingTest, DirectionalLightReplacesTheEnvironmentSun) {
    Environment env;
    env.sun.color = Vec3(1.0f);
    env.sun.intensity = 2.0f;
    // With no light in the scene the environment's sun is used: 1 * 2 = 2 in each channel.
    EXPECT_EQ(GatherLighting(*engine->scene(), env, Vec3(0.0f)).sunColor, Vec3(2.0f));
    // A light of kind 0 is directional. Turning it 90 degrees about x points it straight down, and
    // its colour becomes (1, 1, 0) * 0.5, with nothing left of the environment sun's intensity of
    // 2.
    build(R"({"objects": [{"name": "Sun", "rotation": [90, 0, 0],
        "components": [{"type": "Light", "kind": 0, "color": [1, 1, 0], "intensity": 0.5}]}]})");
    const FrameLighting lights = GatherLighting(*engine->scene(), env, Vec3(0.0f));
    EXPECT_EQ(lights.sunColor, Vec3(0.5f, 0.5f, 0.0f));
    // The direction comes out of a rotation, so it is compared by distance within a tolerance and
    // not for equality.
    EXPECT_NEAR(glm::distance(lights.sunDirection, Vec3(0, -1, 0)), 0.0f, kTight);
    // The directional light must not be counted a second time among the point lights.
    EXPECT_TRUE(lights.points.empty());
}

} // namespace
} // namespace ts::test
