#include "RenderTestKit.h"

#include "platform/Gui.h"
#include "platform/WindowSystem.h"

namespace ts::test {
namespace {

TEST(WindowSystem, HeadlessOpensNothingButAnswersEveryQuery) {
    Log::SetEcho(false);
    EngineConfig config = RenderConfig();
    config.screenWidth = 800;
    config.screenHeight = 480;
    Engine engine(config);
    ASSERT_EQ(engine.loadScene("empty"), "");
    WindowSystem& window = WindowSystem::Of(engine);
    EXPECT_FALSE(window.hasWindow());
    for (int i = 0; i < 3; ++i)
        engine.runFrame(1.0f / 60);
    EXPECT_EQ(engine.screenWidth(), 800);
    EXPECT_EQ(engine.screenHeight(), 480);
    EXPECT_EQ(window.drawCalls(), 0);
    EXPECT_TRUE(engine.appFocus().focused);
    EXPECT_FALSE(engine.appFocus().background);
    EXPECT_EQ(engine.appFocus().changedFrame, -1);
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_EQ(Gui::Of(engine).textureSize(Texture{"textures/cross.png"}), glm::ivec2(128, 128));
}

} // namespace
} // namespace ts::test
