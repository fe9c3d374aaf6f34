// The flow end to end through the built game: input scripts and the state dump.

#include "CaseName.h"
#include "engine/FieldCodec.h"
#include "platform/CoreTestKit.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Scenario {
    std::string name;
    std::vector<std::string> script; // input-script lines
    long frames;
    std::string maxLevel = "30"; // the stored progress the run starts with
};

// Runs the game headless from the main menu on a fresh store and returns its dump.
ts::Json RunScenario(const Scenario& s, const std::string& home) {
    std::string lines;
    for (const std::string& l : s.script)
        lines += l + "\n";
    ts::test::WriteFile(home + "/" + s.name + ".input", lines);
    const std::string dump = home + "/" + s.name + ".json";
    const ts::test::GameRun run = ts::test::RunGame(
        {"--headless", "--offline", "--scene", "main menu", "--frames", std::to_string(s.frames),
         "--prefs", home + "/" + s.name + ".db", "--pref", "MaxLevel=" + s.maxLevel, "--input",
         home + "/" + s.name + ".input", "--dump", dump},
        home);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ts::Json::parse(ts::test::ReadFile(dump), nullptr, false);
}

bool Active(const ts::Json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path)
            return o["activeInHierarchy"].get<bool>();
    ADD_FAILURE() << "no object " << path;
    return false;
}

std::vector<std::string> Errors(const ts::Json& dump) {
    std::vector<std::string> errors;
    for (const auto& l : dump["log"])
        if (l["level"] == "error")
            errors.push_back(l["text"]);
    return errors;
}

const std::vector<std::string> kToMission4 = {
    R"({"frame": 3, "do": "click", "object": "Canvas/MainMenu/Play"})",
    R"({"frame": 5, "do": "click", "object": "Canvas/MapSelect/Desert"})",
    R"({"frame": 7, "do": "click", "object": "Canvas/MapPanel2/Mission4"})",
};

std::vector<std::string> Then(std::vector<std::string> lines, std::vector<std::string> more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

} // namespace

TEST(FlowScenario, AMissionThereAndBackAgain) {
    const std::string home = ts::test::TempDir();
    const ts::Json dump = RunScenario(
        {"round_trip",
         Then(kToMission4,
              {R"({"frame": 60, "do": "click", "object": "Canvas/PauseButton"})",
               R"({"frame": 70, "do": "click", "object": "Canvas/PausePanel/Box/Resume"})",
               R"({"frame": 80, "do": "click", "object": "Canvas/ExitButton"})",
               R"({"frame": 90, "do": "click", "object": "Canvas/ExitDialog/Box/Yes"})"}),
         100},
        home);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "main menu");
    EXPECT_EQ(dump["timeScale"], 1.0);
    EXPECT_EQ(dump["records"]["GlobalEngine"]["selectedMission"], 4);
    EXPECT_EQ(dump["records"]["AllGUI"]["state"], 0);
    EXPECT_TRUE(Errors(dump).empty()) << Errors(dump).front();
}

TEST(FlowScenario, BackKeyPauseHoldsTheWorldStill) {
    const std::string home = ts::test::TempDir();
    const ts::Json dump = RunScenario(
        {"paused", Then(kToMission4, {R"({"frame": 60, "do": "key_tap", "key": "Escape"})"}), 180},
        home);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "Desert");
    EXPECT_EQ(dump["timeScale"], 0.0);
    EXPECT_EQ(dump["records"]["AllGUI"]["state"], 4);
    EXPECT_FALSE(Active(dump, "Canvas/PausePanel")) << "the back key pauses without the panel";
    // Two seconds of frames passed after the pause, and no game time.
    EXPECT_GT(dump["unscaledTime"].get<double>() - dump["time"].get<double>(), 1.9);
}

TEST(FlowScenario, ALockedMapTakesThePointer) {
    const std::string home = ts::test::TempDir();
    const ts::Json dump = RunScenario({"locked", kToMission4, 20, "1"}, home);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "main menu");
    EXPECT_EQ(dump["records"]["AllGUI"]["state"], 7) << "still on the map selection";
    EXPECT_TRUE(Active(dump, "Canvas/MapSelect/Lock1"));
    EXPECT_FALSE(Active(dump, "Canvas/MapPanel2"));
}

TEST(FlowScenario, ScreenshotOfTheMenuAndTheMapPanel) {
    if (ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string home = ts::test::TempDir();
    // Pixels at 1280 x 720 (canvas scale 1.549): what each page must show there.
    struct Probe {
        int x, y;
        bool gold; // a padlock; otherwise a blue button
    };
    struct Shot {
        const char* name;
        const char* script;
        int frame; // the one the picture shows
        std::vector<Probe> probes;
    };
    const Shot shots[] = {
        {"menu",
         "",
         12,
         {{500, 387, false}, {500, 488, false}, {500, 581, false}}}, // Play, Settings, Exit
        {"maps",
         R"({"frame": 2, "do": "click", "object": "Canvas/MainMenu/Play"})",
         12,
         {{206, 298, false}, {488, 252, true}, {1138, 438, true}}}, // Sea open; maps 2, 10 locked
        // Leaving the game before the last frame asked for still writes the frame it ended on.
        {"exit",
         R"({"frame": 2, "do": "click", "object": "Canvas/MainMenu/Exit"})"
         "\n"
         R"({"frame": 4, "do": "click", "object": "Canvas/ExitDialog/Box/Yes"})",
         4,
         {}},
    };
    for (const Shot& shot : shots) {
        const std::string png = home + "/" + shot.name + ".png";
        ts::test::WriteFile(home + "/" + shot.name + ".input", std::string(shot.script) + "\n");
        // Each run looks for a free X display from a number of its own: parallel runs starting
        // from the same one race for it, and the loser fails after its game has run.
        const std::string command =
            "XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home +
            "/config' xvfb-run -a -n $((100 + $$ % 5000)) -s '-screen 0 1280x720x24' '" TS_BINARY
            "' --offline --scene 'main menu' --frames 12 --prefs '" +
            home + "/" + shot.name + ".db' --input '" + home + "/" + shot.name +
            ".input' --screenshot '" + png + "' > '" + home + "/" + shot.name + ".log' 2>&1";
        const int status = std::system(command.c_str());
        const std::string log = ts::test::ReadFile(home + "/" + shot.name + ".log");
        ASSERT_EQ(status, 0) << log;
        EXPECT_NE(log.find("screenshot of frame " + std::to_string(shot.frame) + " written"),
                  std::string::npos)
            << shot.name;
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
        ASSERT_NE(pixels, nullptr) << shot.name;
        ASSERT_EQ(w, 1280);
        ASSERT_EQ(h, 720);
        for (const Probe& p : shot.probes) {
            const unsigned char* c = pixels + 3 * (p.y * w + p.x);
            if (p.gold)
                EXPECT_TRUE(c[0] > 200 && c[1] > 150 && c[2] < 130)
                    << shot.name << " padlock at " << p.x << "," << p.y;
            else
                EXPECT_TRUE(c[2] > c[0] + 40 && c[2] > 120)
                    << shot.name << " button at " << p.x << "," << p.y;
        }
        stbi_image_free(pixels);
    }
}

// A cleared mission's progress is stored at once: each button of the cleared panel, pressed
// 0.1 s after the clear (offline, so no advert covers the panel), leaves it unlocked.
struct LeaveAfterClear {
    const char* name;
    std::vector<std::string> presses; // clicks from frame 66 on
    const char* sceneAfter;
};

// ctest shows the case by its name.
void PrintTo(const LeaveAfterClear& c, std::ostream* os) {
    *os << c.name;
}

class ClearedPanelButton : public ::testing::TestWithParam<LeaveAfterClear> {};

TEST_P(ClearedPanelButton, PressedRightAfterTheClearKeepsTheProgress) {
    const LeaveAfterClear& c = GetParam();
    std::vector<std::string> script = Then(
        kToMission4, {R"({"frame": 60, "do": "call", "object": "Canvas", "component": "AllGUI", )"
                      R"("operation": "MissionClear"})"});
    for (size_t i = 0; i < c.presses.size(); ++i)
        script.push_back(R"({"frame": )" + std::to_string(66 + 4 * i) +
                         R"(, "do": "click", "object": ")" + c.presses[i] + "\"}");
    // Less than a second after the clear: the sequence's wait is not over yet.
    const ts::Json dump = RunScenario({c.name, script, 100, "4"}, ts::test::TempDir());
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], c.sceneAfter);
    EXPECT_EQ(dump["prefs"]["MaxLevel"], 5) << "mission 4 cleared opens mission 5";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ClearedPanelButton,
    ::testing::Values(
        LeaveAfterClear{
            "Next", {"Canvas/ClearedPanel/Box/Next", "Canvas/NextMission/Box/Play"}, "Desert"},
        LeaveAfterClear{"Replay", {"Canvas/ClearedPanel/Box/Replay"}, "Desert"},
        LeaveAfterClear{"Menu", {"Canvas/ClearedPanel/Box/Menu"}, "main menu"}),
    ts::test::CaseName());

// The pause's gaps, played through the built game: focus lost while "Loading" runs starts the
// mission paused with its panel, and the back key over "Leave the mission?" never runs the
// world behind the dialog (the first press answers "No", the second pauses).
struct PauseGap {
    const char* name;
    std::vector<std::string> more; // after the three clicks to mission 4
    bool panelShown;
};

// ctest shows the case by its name.
void PrintTo(const PauseGap& c, std::ostream* os) {
    *os << c.name;
}

class FlowPauseGap : public ::testing::TestWithParam<PauseGap> {};

TEST_P(FlowPauseGap, TheMissionEndsUpPaused) {
    const PauseGap& c = GetParam();
    const ts::Json dump =
        RunScenario({c.name, Then(kToMission4, c.more), 120}, ts::test::TempDir());
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "Desert");
    EXPECT_EQ(dump["timeScale"], 0.0);
    EXPECT_EQ(dump["records"]["AllGUI"]["state"], 4) << "Pause";
    EXPECT_EQ(Active(dump, "Canvas/PausePanel"), c.panelShown);
    EXPECT_FALSE(Active(dump, "Canvas/ExitDialog"));
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, FlowPauseGap,
    ::testing::Values(
        PauseGap{"UnfocusedWhileLoading",
                 {R"({"frame": 12, "do": "focus", "focused": false, "background": false})"},
                 true},
        PauseGap{"BackgroundWhileLoading",
                 {R"({"frame": 20, "do": "focus", "focused": true, "background": true})"},
                 true},
        PauseGap{"BackKeyTwiceOverTheExitDialog",
                 {R"({"frame": 60, "do": "click", "object": "Canvas/ExitButton"})",
                  R"({"frame": 64, "do": "key_tap", "key": "Escape"})",
                  R"({"frame": 68, "do": "key_tap", "key": "Escape"})"},
                 false}),
    [](const ::testing::TestParamInfo<PauseGap>& info) { return info.param.name; });

// The main menu's other ways: the two bonus scenes and their way back, the "How to play"
// pages, and "Back" on a map's mission panel.
struct MenuWay {
    const char* name;
    std::vector<std::string> script;
    const char* sceneAfter;
    const char* shown;  // an object active at the end, or nullptr
    const char* hidden; // an object inactive at the end, or nullptr
};

// ctest shows the case by its name.
void PrintTo(const MenuWay& c, std::ostream* os) {
    *os << c.name;
}

class MainMenuWay : public ::testing::TestWithParam<MenuWay> {};

TEST_P(MainMenuWay, LeadsWhereItSays) {
    const MenuWay& c = GetParam();
    const ts::Json dump = RunScenario({c.name, c.script, 40}, ts::test::TempDir());
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], c.sceneAfter);
    if (c.shown) {
        EXPECT_TRUE(Active(dump, c.shown)) << c.shown;
    }
    if (c.hidden) {
        EXPECT_FALSE(Active(dump, c.hidden)) << c.hidden;
    }
    for (const auto& l : dump["log"]) {
        EXPECT_NE(l["level"], "error") << l["text"];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MainMenuWay,
    ::testing::Values(
        MenuWay{"BonusHangar",
                {R"({"frame": 3, "do": "click", "object": "Canvas/MainMenu/Bonus1"})"},
                "Level1",
                "Helicopter",
                nullptr},
        MenuWay{"BonusEnemiesAndBack",
                {R"({"frame": 3, "do": "click", "object": "Canvas/MainMenu/Bonus2"})",
                 R"({"frame": 20, "do": "click", "object": "Canvas/Back"})"},
                "main menu",
                "Canvas/MainMenu",
                nullptr},
        MenuWay{"HowToPlayThirdPage",
                {R"({"frame": 3, "do": "click", "object": "Canvas/MainMenu/HowToPlay"})",
                 R"({"frame": 6, "do": "click", "object": "Canvas/HowToPlay/Tab3"})"},
                "main menu",
                "Canvas/HowToPlay/Page3Text",
                "Canvas/HowToPlay/Page1Text"},
        MenuWay{"MissionPanelBack",
                {R"({"frame": 3, "do": "click", "object": "Canvas/MainMenu/Play"})",
                 R"({"frame": 5, "do": "click", "object": "Canvas/MapSelect/Sea"})",
                 R"({"frame": 7, "do": "click", "object": "Canvas/MapPanel1/Back"})"},
                "main menu",
                "Canvas/MapSelect",
                "Canvas/MapPanel1"}),
    [](const ::testing::TestParamInfo<MenuWay>& info) { return info.param.name; });
