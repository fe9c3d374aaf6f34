// The settings panel end to end through the built game: opened from the main menu and the
// pause panel, its changes stored and seen after a restart, and the stored options steering
// and pressing zones in a mission. Input scripts in, the state dump out.

#include "platform/CoreTestKit.h"

#include "engine/Math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ts::Json;

struct Run {
    std::vector<std::string> script; // input-script lines
    double seconds = 1.0;
    std::vector<std::string> prefs;   // --pref KEY=VALUE before the first frame
    std::vector<std::string> options; // more of the command line
};

// Runs the game headless from the main menu on the store at `db` and returns its dump.
Json Play(const Run& r, const std::string& home, const std::string& db) {
    std::string lines;
    for (const std::string& l : r.script)
        lines += l + "\n";
    ts::test::WriteFile(home + "/run.input", lines);
    std::vector<std::string> args = {"--headless",        "--offline", "--scene",
                                     "main menu",         "--seconds", std::to_string(r.seconds),
                                     "--prefs",           db,          "--input",
                                     home + "/run.input", "--dump",    home + "/dump.json"};
    for (const std::string& p : r.prefs) {
        args.push_back("--pref");
        args.push_back(p);
    }
    args.insert(args.end(), r.options.begin(), r.options.end());
    const ts::test::GameRun run = ts::test::RunGame(args, home);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const Json dump = Json::parse(ts::test::ReadFile(home + "/dump.json"), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << run.output;
    return dump;
}

const Json* Find(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return &o;
    ADD_FAILURE() << "no object " << path;
    return nullptr;
}

const Json* ComponentOf(const Json* object, const std::string& type) {
    if (object)
        for (const Json& c : (*object)["components"])
            if (c["type"] == type)
                return &c;
    ADD_FAILURE() << "no " << type;
    return nullptr;
}

std::string ShownValue(const Json& dump, const std::string& row) {
    const Json* text =
        ComponentOf(Find(dump, "Canvas/SettingsPanel/Box/" + row + "/Value"), "Text");
    return text ? (*text)["text"].get<std::string>() : "";
}

Json Pref(const Json& dump, const std::string& key) {
    return dump["prefs"].value(key, Json());
}

std::string Click(int frame, const std::string& path) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "do": "click", "object": ")" + path +
           R"("})";
}

const std::string kBox = "Canvas/SettingsPanel/Box/";
const std::string kMission1 =
    R"({"frame": 2, "do": "call", "object": "Canvas", "component": "AllGUI", )"
    R"("operation": "PressedPlayMissionBriefing", "argument": 1})";

TEST(SettingsScenario, ChangesMadeInTheMainMenuAreStoredAndShownAfterARestart) {
    const std::string home = ts::test::TempDir();
    const std::string db = home + "/prefs.db";
    const Json first =
        Play({{Click(3, "Canvas/MainMenu/Settings"), Click(5, kBox + "Sensitivity/Up"),
               Click(7, kBox + "Music/Down"), Click(9, kBox + "Layout/Up"),
               Click(11, kBox + "Invert/Up"), Click(13, kBox + "Back")}},
             home, db);
    EXPECT_FALSE((*Find(first, "Canvas/SettingsPanel"))["active"].get<bool>());
    EXPECT_EQ(Pref(first, "TiltSensitivity"), 125);
    EXPECT_EQ(Pref(first, "MusicVolume"), 90);
    EXPECT_EQ(Pref(first, "TouchLayout"), 1);
    EXPECT_EQ(Pref(first, "TiltInvertForward"), 1);

    const Json second = Play({{Click(3, "Canvas/MainMenu/Settings")}}, home, db);
    EXPECT_TRUE((*Find(second, "Canvas/SettingsPanel"))["active"].get<bool>());
    EXPECT_EQ(ShownValue(second, "Sensitivity"), "125 %");
    EXPECT_EQ(ShownValue(second, "Music"), "90 %");
    EXPECT_EQ(ShownValue(second, "Layout"), "Mirrored");
    EXPECT_EQ(ShownValue(second, "Invert"), "On");
    EXPECT_EQ(ShownValue(second, "Effects"), "100 %");
}

const std::string& Sprite(const Json& dump, const std::string& path) {
    static const std::string none;
    const Json* image = ComponentOf(Find(dump, path), "Image");
    return image ? (*image)["sprite"].get_ref<const std::string&>() : none;
}

// The HUD's mute button silences the mission with one tap and shows it; the HUD scale set on
// the pause panel's settings grows the running mission's HUD; both are kept for the next run.
TEST(SettingsScenario, TheHudMuteButtonAndTheHudScaleAreKeptForTheNextRun) {
    const std::string home = ts::test::TempDir();
    const std::string db = home + "/prefs.db";
    const Json first =
        Play({{kMission1, R"({"t": 2.0, "do": "click", "object": "Canvas/MuteButton"})",
               R"({"t": 2.2, "do": "click", "object": "Canvas/PauseButton"})",
               R"({"t": 2.4, "do": "click", "object": "Canvas/PausePanel/Box/Settings"})",
               R"({"t": 2.6, "do": "click", "object": ")" + kBox + R"(HudScale/Up"})",
               R"({"t": 2.8, "do": "click", "object": ")" + kBox + R"(HudScale/Up"})"},
              3.0,
              {},
              {"--size", "1280x720"}},
             home, db);
    ASSERT_EQ(first["scene"], "Sea");
    EXPECT_EQ(Pref(first, "Muted"), 1);
    EXPECT_EQ(Sprite(first, "Canvas/MuteButton"), "textures/sound_off.png");
    EXPECT_EQ(Pref(first, "HudScale"), 150);
    EXPECT_EQ(ShownValue(first, "HudScale"), "150 %");
    const Json* hud = ComponentOf(Find(first, "Canvas"), "HudLayout");
    ASSERT_NE(hud, nullptr);
    EXPECT_NEAR((*hud)["requested"].get<float>(), 1.5f, 1e-6f);
    const float grown = (*hud)["scales"][0].get<float>();
    EXPECT_GT(grown, 1.0f) << "the mission's name grew in the running mission";

    // The next run starts muted, with the same HUD.
    const Json second = Play({{kMission1}, 3.0, {}, {"--size", "1280x720"}}, home, db);
    ASSERT_EQ(second["scene"], "Sea");
    EXPECT_EQ(Sprite(second, "Canvas/MuteButton"), "textures/sound_off.png");
    const Json* again = ComponentOf(Find(second, "Canvas"), "HudLayout");
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR((*again)["scales"][0].get<float>(), grown, 1e-6f);
    const Json* rect = ComponentOf(Find(second, "Canvas/MissionInfo"), "UiRect");
    ASSERT_NE(rect, nullptr);
    EXPECT_NEAR((*rect)["scale"].get<float>(), grown, 1e-6f);
}

TEST(SettingsScenario, CalibratingTakesTheHeldReadingAndTheBackKeyShutsThePanel) {
    const std::string home = ts::test::TempDir();
    const Json dump =
        Play({{R"({"frame": 1, "do": "tilt", "g": [0, 0.5, -0.866]})",
               Click(3, "Canvas/MainMenu/Settings"), Click(5, kBox + "Calibration/Calibrate"),
               R"({"frame": 7, "do": "key_tap", "key": "Escape"})"}},
             home, home + "/prefs.db");
    EXPECT_EQ(Pref(dump, "TiltCalibrated"), 1);
    EXPECT_EQ(Pref(dump, "TiltNeutralY"), 500);
    EXPECT_EQ(Pref(dump, "TiltNeutralZ"), -866);
    EXPECT_EQ(ShownValue(dump, "Calibration"), "Saved");
    EXPECT_FALSE((*Find(dump, "Canvas/SettingsPanel"))["active"].get<bool>());
    EXPECT_FALSE((*Find(dump, "Canvas/ExitDialog"))["active"].get<bool>())
        << "the back key closed the panel, it did not ask to leave";
}

// The mission starts on a flat device, then the player holds it 30 degrees up; the pitch that
// built up while it lay flat has long settled.
struct FlightCase {
    const char* name;
    std::vector<std::string> prefs;
    bool level; // the nose stays level
};

TEST(SettingsScenario, ACalibratedHoldAt30DegreesFliesLevel) {
    const FlightCase cases[] = {
        {"not calibrated", {}, false},
        {"calibrated at 30 degrees",
         {"TiltCalibrated=1", "TiltNeutralY=500", "TiltNeutralZ=-866"},
         true},
    };
    for (const FlightCase& c : cases) {
        const std::string home = ts::test::TempDir();
        const Json dump =
            Play({{kMission1, R"({"t": 1.0, "do": "tilt", "g": [0, 0.5, -0.866]})"}, 6.0, c.prefs},
                 home, home + "/prefs.db");
        ASSERT_EQ(dump["scene"], "Sea") << c.name;
        const Json* control = ComponentOf(Find(dump, "Player"), "PlayerControl");
        ASSERT_NE(control, nullptr);
        const float pitch = (*control)["targetAngles"][0].get<float>();
        if (c.level)
            EXPECT_NEAR(pitch, 0.0f, 0.5f) << c.name;
        else
            EXPECT_GT(pitch, 10.0f) << c.name;
    }
}

TEST(SettingsScenario, AMirroredLayoutFiresTheGunFromTheLeft) {
    struct Case {
        const char* name;
        std::vector<std::string> prefs;
        bool fired;
    };
    const Case cases[] = {{"default layout: reverse there", {}, false},
                          {"mirrored layout: the gun there", {"TouchLayout=1"}, true}};
    for (const Case& c : cases) {
        const std::string home = ts::test::TempDir();
        // Where the standard layout has the gun (bottom right), mirrored, on the runner's
        // 1280 x 720 screen (zones scaled by 1.55).
        const Json dump =
            Play({{kMission1, R"({"t": 2.0, "do": "touch_down", "id": 1, "at": [124, 596]})",
                   R"({"t": 3.0, "do": "touch_up", "id": 1, "at": [124, 596]})"},
                  3.5,
                  c.prefs},
                 home, home + "/prefs.db");
        ASSERT_EQ(dump["scene"], "Sea") << c.name;
        const int bullets = dump["records"]["GlobalGameState"]["bullets"].get<int>();
        EXPECT_EQ(bullets < 1500, c.fired) << c.name << ": " << bullets;
    }
}

TEST(SettingsScenario, ThePausePanelOpensSettingsAndRecalibrates) {
    const std::string home = ts::test::TempDir();
    const Json dump =
        Play({{kMission1, R"({"t": 1.5, "do": "tilt", "g": [0, 0.5, -0.866]})",
               R"({"t": 2.0, "do": "click", "object": "Canvas/PauseButton"})",
               R"({"t": 2.2, "do": "click", "object": "Canvas/PausePanel/Box/Recalibrate"})",
               R"({"t": 2.4, "do": "click", "object": "Canvas/PausePanel/Box/Settings"})",
               R"({"t": 2.6, "do": "click", "object": ")" + kBox + R"(Opacity/Up"})"},
              3.0,
              {}},
             home, home + "/prefs.db");
    ASSERT_EQ(dump["scene"], "Sea");
    EXPECT_TRUE((*Find(dump, "Canvas/SettingsPanel"))["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Pref(dump, "TiltNeutralY"), 500);
    EXPECT_EQ(Pref(dump, "TouchOpacity"), 50);
    const Json* touch = ComponentOf(Find(dump, "_Touch Controller"), "TouchControls");
    ASSERT_NE(touch, nullptr);
    EXPECT_NEAR((*touch)["opacity"].get<float>(), 0.5f, 1e-4f);
    EXPECT_EQ(dump["timeScale"], 0.0) << "still paused behind the panel";
    bool radarShown = false;
    for (const Json& o : dump["objects"])
        for (const Json& c : o["components"])
            if (c["type"] == "RadarSystem")
                radarShown = radarShown || c["visible"].get<bool>();
    EXPECT_FALSE(radarShown) << "the radar would cover the panel";
}

// The two cues turned on from the pause panel reach the running mission; the zones rest
// under the open panel.
TEST(SettingsScenario, CuesTurnedOnInAMissionTakeEffectThere) {
    const std::string home = ts::test::TempDir();
    const Json dump =
        Play({{kMission1, R"({"t": 2.0, "do": "click", "object": "Canvas/PauseButton"})",
               R"({"t": 2.2, "do": "click", "object": "Canvas/PausePanel/Box/Settings"})",
               R"({"t": 2.4, "do": "click", "object": ")" + kBox + R"(HealthWarning/Up"})",
               R"({"t": 2.6, "do": "click", "object": ")" + kBox + R"(MissileWarning/Up"})"},
              3.0,
              {}},
             home, home + "/prefs.db");
    ASSERT_EQ(dump["scene"], "Sea");
    EXPECT_EQ(Pref(dump, "LowHealthWarning"), 1);
    EXPECT_EQ(Pref(dump, "MissileWarning"), 1);
    EXPECT_EQ(ShownValue(dump, "HealthWarning"), "On");
    const Json* border = ComponentOf(Find(dump, "Canvas/HealthWarning"), "LowHealthBorder");
    const Json* missile = ComponentOf(Find(dump, "Canvas/MissileWarning"), "MissileWarning");
    ASSERT_TRUE(border && missile);
    EXPECT_TRUE((*border)["enabled"].get<bool>());
    EXPECT_FALSE((*border)["showing"].get<bool>()) << "full health";
    EXPECT_TRUE((*missile)["enabled"].get<bool>());
    const Json* touch = ComponentOf(Find(dump, "_Touch Controller"), "TouchControls");
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE((*touch)["enabled"].get<bool>()) << "zones rest under the open panel";
}

const std::string kControls = "Canvas/SettingsPanel/Controls/";

std::string KeyTap(int frame, const std::string& key) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "do": "key_tap", "key": ")" + key +
           R"("})";
}

std::string ControlsText(const Json& dump, const std::string& path) {
    const Json* text = ComponentOf(Find(dump, kControls + path), "Text");
    return text ? (*text)["text"].get<std::string>() : "";
}

// From the main menu: the controls page, two zones on to the gun, "Change" on `row` ("Key" or
// "Button") and the script lines that press the new binding.
std::vector<std::string> RemapGun(const std::string& row, const std::vector<std::string>& press) {
    std::vector<std::string> lines = {
        Click(3, "Canvas/MainMenu/Settings"), Click(5, kBox + "ShowControls"),
        Click(7, kControls + "Zone/Up"), Click(9, kControls + "Zone/Up"),
        Click(11, kControls + row + "/Change")};
    lines.insert(lines.end(), press.begin(), press.end());
    return lines;
}

std::vector<std::string> RemapGunTo(const std::string& key) {
    return RemapGun("Key", {KeyTap(15, key)});
}

std::vector<std::string> PadTap(const std::string& button) {
    return {R"({"frame": 15, "do": "pad_down", "button": ")" + button + R"("})",
            R"({"frame": 16, "do": "pad_up", "button": ")" + button + R"("})"};
}

TEST(SettingsScenario, ARemapIsRefusedWhenTheKeyOrButtonIsTaken) {
    struct Case {
        const char* name;
        std::string row;                // "Key" or "Button"
        std::vector<std::string> press; // after "Change"
        std::string stored;             // ZoneKey2 or ZoneButton2 afterwards
        std::string shown;              // the binding shown afterwards
        std::string message;            // on the controls page
    };
    const Case cases[] = {
        {"a free key", "Key", {KeyTap(15, "G")}, "G", "G", "Gun: G"},
        {"the missile's key", "Key", {KeyTap(15, "K")}, "", "Space or J", "K is taken by Missile"},
        {"a steering key",
         "Key",
         {KeyTap(15, "Left")},
         "",
         "Space or J",
         "Left is taken by the steering or menus"},
        {"the fullscreen key",
         "Key",
         {KeyTap(15, "F11")},
         "",
         "Space or J",
         "F11 is taken by the steering or menus"},
        {"escape cancels", "Key", {KeyTap(15, "Escape")}, "", "Space or J", "Cancelled"},
        {"a free button", "Button", PadTap("y"), "y", "y", "Gun: y"},
        {"the missile's button", "Button", PadTap("b"), "", "a", "b is taken by Missile"},
    };
    for (const Case& c : cases) {
        const std::string home = ts::test::TempDir();
        const Json dump = Play({RemapGun(c.row, c.press)}, home, home + "/prefs.db");
        const Json stored = Pref(dump, c.row == "Key" ? "ZoneKey2" : "ZoneButton2");
        EXPECT_EQ(stored.is_null() ? "" : stored.get<std::string>(), c.stored) << c.name;
        EXPECT_EQ(ControlsText(dump, "Message"), c.message) << c.name;
        EXPECT_EQ(ControlsText(dump, c.row + "/Value"), c.shown) << c.name;
        EXPECT_TRUE((*Find(dump, "Canvas/SettingsPanel/Controls"))["activeInHierarchy"].get<bool>())
            << c.name << ": still on the controls page";
    }
}

// The gun remapped in the main menu fires from its new key in the next run's mission, and the
// old key no longer fires it; "Reset controls" gives the gun its own keys back.
TEST(SettingsScenario, ARemappedGunKeyFiresAfterARestartUntilReset) {
    struct Case {
        const char* name;
        bool reset;
        std::string key; // held in the mission
        bool fired;
    };
    const Case cases[] = {
        {"the new key", false, "G", true},
        {"the old key", false, "Space", false},
        {"the old key after reset", true, "Space", true},
        {"the new key after reset", true, "G", false},
    };
    for (const Case& c : cases) {
        const std::string home = ts::test::TempDir();
        const std::string db = home + "/prefs.db";
        std::vector<std::string> menu = RemapGunTo("G");
        if (c.reset)
            menu.push_back(Click(18, kControls + "ResetControls"));
        Play({menu}, home, db);
        const Json dump =
            Play({{kMission1, R"({"t": 2.0, "do": "key_down", "key": ")" + c.key + R"("})",
                   R"({"t": 3.0, "do": "key_up", "key": ")" + c.key + R"("})"},
                  3.5,
                  {}},
                 home, db);
        ASSERT_EQ(dump["scene"], "Sea") << c.name;
        const int bullets = dump["records"]["GlobalGameState"]["bullets"].get<int>();
        EXPECT_EQ(bullets < 1500, c.fired) << c.name << ": " << bullets;
    }
}

} // namespace
