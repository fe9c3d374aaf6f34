// What a player sees, judged by the pixels of screenshots under Xvfb: the scenes
// tests/fixtures/looks/scenes/test_looks*.json (made by tools/make_look_scenes.py). The shore: flat
// grass 3 units above the sea at y 0, a helicopter hovering at (-30, 16, 10) with the sun nearly
// straight above it, the sea from x 10 on, a day, dusk or night sky dome.

#include "CaseName.h"
#include "ScreenshotKit.h"

namespace ts::test {
namespace {

constexpr float kGrass = 3.0f; // height of the flat grass

class LooksScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (XvfbMissing())
            GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    }
};

TEST_F(LooksScreenshot, WaterMovesBetweenFramesWhileTheLandStandsStill) {
    const auto early = TakeShot("test_looks", 10), late = TakeShot("test_looks", 40);
    ASSERT_TRUE(early && late);
    ExpectNotBlank(*early, "the shore");
    const SceneProjection view("test_looks");
    // Open sea off the beach and grass in front of the camera, well clear of the helicopter.
    const glm::ivec2 sea = view.pixel({120, 0, 60}), land = view.pixel({-60, kGrass, -20});
    int seaChanged = 0, landChanged = 0, seaPixels = 0, landPixels = 0;
    for (int dy = -30; dy <= 30; dy += 2)
        for (int dx = -30; dx <= 30; dx += 2) {
            seaChanged += MaxDifference(early->at(sea.x + dx, sea.y + dy),
                                        late->at(sea.x + dx, sea.y + dy)) > 4;
            landChanged += MaxDifference(early->at(land.x + dx, land.y + dy),
                                         late->at(land.x + dx, land.y + dy)) > 1;
            ++seaPixels;
            ++landPixels;
        }
    EXPECT_GT(seaChanged, seaPixels / 3) << "the sea at " << sea.x << ", " << sea.y;
    EXPECT_EQ(landChanged, 0) << "the grass at " << land.x << ", " << land.y;
}

class ShadowScreenshot : public LooksScreenshot,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(ShadowScreenshot, GroundUnderTheHoveringHelicopterIsDarkerThanBesideIt) {
    const auto shot = TakeShot("test_looks", 5, GetParam());
    ASSERT_TRUE(shot);
    ExpectNotBlank(*shot, "the shore");
    const SceneProjection view("test_looks");
    const glm::ivec2 under = view.pixel({-30, kGrass, 10});
    const float shade = shot->luminance(under.x, under.y, 2);
    for (const Vec3 beside :
         {Vec3(-48, kGrass, 10), Vec3(-12, kGrass, 10), Vec3(-30, kGrass, -8)}) {
        const glm::ivec2 p = view.pixel(beside);
        EXPECT_LT(shade, 0.8f * shot->luminance(p.x, p.y, 2))
            << "under (" << under.x << ", " << under.y << ") against (" << p.x << ", " << p.y
            << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Quality, ShadowScreenshot, ::testing::Values("low", "medium", "high"),
                         [](const auto& info) { return std::string(info.param); });

struct SkyCase {
    const char* name;
    const char* scene;
    bool stars;
};
void PrintTo(const SkyCase& c, std::ostream* os) {
    *os << c.name;
}

class SkyScreenshot : public LooksScreenshot, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkyScreenshot, DomeGradesToTheHorizonAndMeetsTheFoggedSeaWithoutASeam) {
    const auto shot = TakeShot(GetParam().scene, 5);
    ASSERT_TRUE(shot);
    ExpectNotBlank(*shot, GetParam().scene);
    const SceneProjection view(GetParam().scene);
    // The sea far beyond the fog's end, where it takes the fog's colour.
    const glm::ivec2 horizon = view.pixel({900, 0, 2600});
    ASSERT_GT(horizon.y, 20);
    const glm::ivec3 sky = shot->at(horizon.x, horizon.y - 4),
                     sea = shot->at(horizon.x, horizon.y + 4);
    EXPECT_LE(MaxDifference(sky, sea), 10) << "seam at row " << horizon.y;
    // Higher up the dome the colour moves away from the horizon's.
    EXPECT_GT(MaxDifference(shot->at(horizon.x, 2), sky), 8);
    // Stars: single bright points in the upper sky, brighter than the sky either side (the
    // sun's disc is bright on both sides of its edge pixels, so it is no star).
    auto sum = [&](int x, int y) {
        const glm::ivec3 c = shot->at(x, y);
        return c.r + c.g + c.b;
    };
    int stars = 0;
    for (int y = 2; y < horizon.y / 2; ++y)
        for (int x = 2; x < shot->width - 2; ++x)
            stars += sum(x, y) > std::max(sum(x - 2, y), sum(x + 2, y)) + 90;
    if (GetParam().stars)
        EXPECT_GT(stars, 10);
    else
        EXPECT_EQ(stars, 0);
}

INSTANTIATE_TEST_SUITE_P(Presets, SkyScreenshot,
                         ::testing::Values(SkyCase{"day", "test_looks", false},
                                           SkyCase{"dusk", "test_looks_dusk", false},
                                           SkyCase{"night", "test_looks_night", true}),
                         CaseName());

// Pixels of the explosion's fire and sparks: bright and warm.
int FirePixels(const Shot& shot) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const glm::ivec3 c = shot.at(x, y);
            n += c.r > 200 && c.g > 120 && c.r >= c.b + 40;
        }
    return n;
}

TEST_F(LooksScreenshot, ExplosionBurnsBrightWhileItLastsAndLeavesNothingOnceRemoved) {
    // The effect starts with the scene and removes itself after 3 s; frames are 1/60 s.
    const auto burst = TakeShot("test_looks_explosion", 12);
    const auto burning = TakeShot("test_looks_explosion", 50);
    const auto after = TakeShot("test_looks_explosion", 200);
    ASSERT_TRUE(burst && burning && after);
    ExpectNotBlank(*burst, "the explosion");
    EXPECT_GT(FirePixels(*burst), 3000);
    EXPECT_GT(FirePixels(*burning), 300);
    EXPECT_EQ(FirePixels(*after), 0);
    // Once removed, nothing of it is left: only the sky and the lit ground.
    const glm::ivec3 sky = after->at(640, 5), ground = after->at(640, 715);
    int other = 0;
    for (int y = 0; y < after->height; ++y)
        for (int x = 0; x < after->width; ++x) {
            const glm::ivec3 c = after->at(x, y);
            other += MaxDifference(c, sky) > 3 && MaxDifference(c, ground) > 3;
        }
    EXPECT_EQ(other, 0);
}

// Each enemy model 250 units ahead of a camera looking as the chase camera does, in front of a
// flat sky (scenes test_looks_model_<kind>): it must cover enough pixels to be picked out. The
// floors sit below what the models cover today, well above what a missing part or a model
// drawn at a tenth of its size would leave; the soldier is a man at 250 units.
struct ModelCase {
    const char* kind;
    int pixels; // at least, of 1280 x 720
};
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.kind;
}

class ModelScreenshot : public LooksScreenshot, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelScreenshot, ReadsAt250Units) {
    const std::string scene = std::string("test_looks_model_") + GetParam().kind;
    const auto shot = TakeShot(scene, 5);
    ASSERT_TRUE(shot);
    const glm::ivec3 sky = shot->at(5, 5);
    int covered = 0;
    for (int y = 0; y < shot->height; ++y)
        for (int x = 0; x < shot->width; ++x)
            covered += MaxDifference(shot->at(x, y), sky) > 30;
    EXPECT_GE(covered, GetParam().pixels) << scene;
}

INSTANTIATE_TEST_SUITE_P(Enemies, ModelScreenshot,
                         ::testing::Values(ModelCase{"truck", 55}, ModelCase{"aa_gun", 60},
                                           ModelCase{"soldier", 5}, ModelCase{"small_vessel", 48},
                                           ModelCase{"patrol_boat", 150},
                                           ModelCase{"destroyer", 850}, ModelCase{"carrier", 24000},
                                           ModelCase{"enemy_helicopter", 95},
                                           ModelCase{"drone", 55}, ModelCase{"jet", 65}),
                         CaseName());

} // namespace
} // namespace ts::test
