#include "CoreTestKit.h"
#include "RenderTestKit.h"

#include "render/Gui.h"
#include "render/WindowSystem.h"

#include <cstdlib>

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

// A window that cannot open: the engine keeps SDL's reason and quits, and the game exits with
// code 2 and says why instead of ending quietly as if all went well.
TEST(WindowSystem, AWindowThatCannotOpenIsReportedAndFailsTheRun) {
    Log::SetEcho(false);
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    const std::string previous = saved ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        EngineConfig config = RenderConfig();
        config.headless = false;
        Engine engine(config);
        const WindowSystem& window = WindowSystem::Of(engine);
        EXPECT_FALSE(window.hasWindow());
        EXPECT_NE(window.openError(), "");
        EXPECT_TRUE(engine.quitRequested());
    }
    const std::string home = TempDir();
    const GameRun run = RunGame({"--assets", TS_TEST_FIXTURES "/render", "--scene", "test_render",
                                 "--frames", "2", "--offline", "--screenshot", home + "/shot.png"},
                                home);
    if (saved)
        setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("tiltstrike: cannot open the window: "), std::string::npos)
        << run.output;
}

} // namespace
} // namespace ts::test
