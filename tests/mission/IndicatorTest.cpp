/*
 * Checks where the crosshair is drawn and which aim point it stores, on screens of several sizes
 * and in a full helicopter scene. Drawing counts y down from the top, while the aim point counts
 * it up from the bottom left, so the two are compared separately. Both are updated by running a
 * frame, and a disabled component leaves the aim point as it was.
 */
#include "mission/Indicator.h"
#include "TestKit.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "flow/GlobalEngine.h"
#include "render/Camera.h"
#include "render/Gui.h"

#include <gtest/gtest.h>

namespace {

// A headless engine whose screen is `width` x `height`, over the flow fixtures (a 64 x 64 cross).
ts::EngineConfig Screen(int width, int height) {
    ts::Log::SetEcho(false);
    ts::EngineConfig config = ts::test::TestConfig(ts::test::FixtureAssets("flow"));
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
}

// The scene must be loaded before this is called, since the object is created in it. The tests use
// the returned pointer while the engine lives and never free it.
Indicator* AddCross(ts::Engine& engine, int offsetX, int offsetY) {
    auto* cross = engine.scene()->createObject("Player")->addComponent<Indicator>();
    cross->crosshair.path = "textures/cross64.png";
    cross->offsetX = offsetX;
    cross->offsetY = offsetY;
    return cross;
}

} // namespace

TEST(Indicator, DrawsTheCrossAndStoresItsCentre) {
    struct Case {
        int width, height, offsetX, offsetY;
        ts::Rect drawn;
        ts::Vec2 aim;
    };
    // The side is the screen height / 15, and the corner is half the screen less 32 across and 64
    // down, plus the offsets. For 1280 x 720 that gives 48, 640 - 32 = 608 and 360 - 64 = 296. The
    // centre is 24 further in, so the aim is 632 across and 360 + 64 - 24 = 400 up.
    const Case cases[] = {
        {1280, 720, 0, 0, {608, 296, 48, 48}, {632, 400}},
        {1280, 720, 10, -20, {618, 276, 48, 48}, {642, 420}},
        {801,
         481,
         0,
         0,
         {368, 176, 481.0f / 15, 481.0f / 15},
         {368 + 481.0f / 30, 304 - 481.0f / 30}},
    };
    for (const Case& c : cases) {
        ts::Engine engine(Screen(c.width, c.height));
        ASSERT_EQ(engine.loadScene("empty"), "");
        Indicator* cross = AddCross(engine, c.offsetX, c.offsetY);
        EXPECT_EQ(cross->aimPoint, ts::Vec2(0.0f, 0.0f)) << "bottom left before the first pass";
        engine.runFrame(1.0f / 60);
        const auto& quads = ts::Gui::Of(engine).drawList();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].texture, "textures/cross64.png");
        // Corners 0 and 2 are diagonal opposites, so together they fix both the position and the
        // size of the quad.
        EXPECT_NEAR(quads[0].corners[0].x, c.drawn.x, ts::test::kNear);
        EXPECT_NEAR(quads[0].corners[0].y, c.drawn.y, ts::test::kNear);
        EXPECT_NEAR(quads[0].corners[2].x, c.drawn.x + c.drawn.width, ts::test::kNear);
        EXPECT_NEAR(quads[0].corners[2].y, c.drawn.y + c.drawn.height, ts::test::kNear);
        EXPECT_NEAR(cross->aimPoint.x, c.aim.x, ts::test::kNear);
        EXPECT_NEAR(cross->aimPoint.y, c.aim.y, ts::test::kNear);
    }
}

TEST(Indicator, DisabledDrawsNothingAndKeepsItsAimPoint) {
    ts::Engine engine(Screen(1280, 720));
    ASSERT_EQ(engine.loadScene("empty"), "");
    Indicator* cross = AddCross(engine, 0, 0);
    engine.runFrame(1.0f / 60);
    cross->setEnabled(false);
    // A cross still running would move its aim point to (384, 288) on this screen, so the
    // unchanged (632, 400) shows that it did not update.
    engine.setScreenSize(800, 480);
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(ts::Gui::Of(engine).drawList().empty());
    EXPECT_EQ(cross->aimPoint, ts::Vec2(632.0f, 400.0f));
}

TEST(Indicator, AMissingCrosshairIsLogged) {
    ts::Engine engine(Screen(1280, 720));
    ASSERT_EQ(engine.loadScene("empty"), "");
    // Cleared after the load, so that only a message from the frame below can satisfy the check.
    ts::Log::Clear();
    engine.scene()->createObject("Player")->addComponent<Indicator>();
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error, "crosshair not assigned"));
}

// The helicopter's cross sits on its nose at the chase camera's usual range: hovering level on
// the test range (1280 x 720, the default screen), the point 200 units ahead of the nose shows
// within a few pixels of the cross centre, so shots leave along the nose.
TEST(Indicator, TheHelicoptersCrossSitsOnItsNoseAtTheChaseRange) {
    ts::Log::SetEcho(false);
    ts::Engine engine(ts::test::TestConfig(ts::test::FixturesOverGame("range")));
    GlobalEngine::Reset();
    // GlobalEngine's state is static: the mission is chosen after the reset, so that it is not
    // wiped, and before the scene loads. The reset at the end keeps the choice from later tests.
    GlobalEngine::selectedMission = 1;
    ASSERT_EQ(engine.loadScene("test_range"), "");
    // Five simulated seconds let the helicopter and the chase camera settle before anything is
    // measured.
    for (int i = 0; i < 300; ++i)
        engine.runFrame(1.0f / 60.0f);
    const ts::Object* player = engine.scene()->find("Player");
    ASSERT_NE(player, nullptr);
    const Indicator* cross = player->getComponent<Indicator>();
    ASSERT_NE(cross, nullptr);
    ts::Camera* camera = ts::Camera::Main(*engine.scene());
    ASSERT_NE(camera, nullptr);
    const ts::Vec3 ahead = player->position() + player->forward() * 200.0f;
    const ts::Vec3 screen = camera->worldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, cross->aimPoint.x, 4.0f);
    EXPECT_NEAR(screen.y, cross->aimPoint.y, 4.0f);
    GlobalEngine::Reset();
}
