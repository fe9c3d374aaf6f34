#include "CoreTestKit.h"
#include "RenderTestKit.h"

#include "engine/Prefs.h"
#include "render/Gui.h"
#include "render/WindowSystem.h"

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>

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

// A screenshot that cannot be written fails the run with the reason: a folder in its place, a
// folder that is not there, a full disk (the Linux device that is always full).
TEST(WindowSystem, AScreenshotThatCannotBeWrittenFailsTheRun) {
    if (ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string home = TempDir();
    for (const std::string& path :
         {home, home + "/no/such/folder/shot.png", std::string("/dev/full")}) {
        const GameRun r =
            RunGameInWindow({"--assets", TS_TEST_FIXTURES "/render", "--scene", "test_render",
                             "--frames", "2", "--offline", "--screenshot", path},
                            home, "640x480x24");
        EXPECT_EQ(r.exitCode, 2) << path << ": " << r.output;
        EXPECT_NE(r.output.find("tiltstrike: cannot write the screenshot to " + path),
                  std::string::npos)
            << r.output;
    }
}

// The window opens at the size and fullscreen state the player left it in, read from the
// store; a stored size that is out of range or larger than the display gives the default
// size, --size wins over the store, and F11 stores its choice at once. Each run is a window on
// a 1600 x 1000 Xvfb display; the screenshot is the size the game drew at.
TEST(WindowSystem, OpensAtTheSizeAndFullscreenStateThePlayerLeft) {
    if (ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        std::vector<std::string> options;
        std::vector<int> f11Frames;                      // frames on which the script taps F11
        int width, height;                               // of the drawn frame
        int storedWidth, storedHeight, storedFullscreen; // afterwards, -1 absent
    };
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, 1280, 720, -1, -1, -1},
        {"a stored size",
         {{"WindowWidth", 1000}, {"WindowHeight", 600}},
         {},
         {},
         1000,
         600,
         1000,
         600,
         -1},
        {"larger than the display",
         {{"WindowWidth", 2000}, {"WindowHeight", 900}},
         {},
         {},
         1280,
         720,
         2000,
         900,
         -1},
        {"too small",
         {{"WindowWidth", 200}, {"WindowHeight", 100}},
         {},
         {},
         1280,
         720,
         200,
         100,
         -1},
        {"only a width", {{"WindowWidth", 1000}}, {}, {}, 1280, 720, 1000, -1, -1},
        {"--size wins",
         {{"WindowWidth", 1000}, {"WindowHeight", 600}},
         {"--size", "900x500"},
         {},
         900,
         500,
         1000,
         600,
         -1},
        {"stored fullscreen", {{"Fullscreen", 1}}, {}, {}, 1600, 1000, -1, -1, 1},
        {"F11 goes fullscreen", {}, {}, {2}, 1600, 1000, -1, -1, 1},
        {"F11 twice, back to the window",
         {{"WindowWidth", 1000}, {"WindowHeight", 600}},
         {},
         {2, 4},
         1000,
         600,
         1000,
         600,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TempDir(), prefs = dir + "/prefs.db", shot = dir + "/shot.png";
        {
            Prefs store(prefs);
            for (const auto& [key, value] : c.stored)
                store.writeInt(key, value);
        }
        std::string extra;
        for (const std::string& o : c.options)
            extra += " '" + o + "'";
        if (!c.f11Frames.empty()) {
            std::ofstream script(dir + "/f11.jsonl");
            for (int frame : c.f11Frames)
                script << R"({"frame": )" << frame << R"(, "do": "key_tap", "key": "F11"})"
                       << "\n";
            extra += " --input '" + dir + "/f11.jsonl'";
        }
        const std::string command =
            "cd '" + dir + "' && HOME='" + dir + "' XDG_DATA_HOME='" + dir + "' XDG_CONFIG_HOME='" +
            dir +
            "' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n "
            "$((100 + $$ % 5000)) -s '-screen 0 1600x1000x24' '" TS_BINARY
            "' --assets '" TS_TEST_FIXTURES "/render' --scene test_render --frames 8 --dt "
            "0.0166667 --offline --prefs '" +
            prefs + "' --screenshot '" + shot + "'" + extra + " > '" + dir + "/log.txt' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir << "/log.txt";
        int width = 0, height = 0, channels = 0;
        ASSERT_TRUE(stbi_info(shot.c_str(), &width, &height, &channels)) << shot;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        const Prefs store(prefs);
        EXPECT_EQ(store.readInt(WindowSystem::kWidthKey, -1), c.storedWidth);
        EXPECT_EQ(store.readInt(WindowSystem::kHeightKey, -1), c.storedHeight);
        EXPECT_EQ(store.readInt(WindowSystem::kFullscreenKey, -1), c.storedFullscreen);
    }
}

} // namespace
} // namespace ts::test
