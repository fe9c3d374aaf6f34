// The settings panel end to end through the built game: opened from the main menu and the
// pause panel, its changes stored and seen after a restart, and the stored options steering
// and pressing zones in a mission. Input scripts in, the state dump out.

#include "platform/CoreTestKit.h"

#include "engine/Math.h"
#include "render/Gui.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using ts::Json;

struct Run {
    std::vector<std::string> script; // input-script lines
    double seconds = 1.0;
    std::vector<std::string> prefs; // --pref KEY=VALUE before the first frame
    std::vector<std::string> extra; // more options ("--safe-area", "100,0,0,0")
};

// Runs the game headless from the main menu on the store at `db` and returns its dump (and
// its log in `log`, when given).
Json Play(const Run& r, const std::string& home, const std::string& db,
          std::string* log = nullptr) {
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
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    const ts::test::GameRun run = ts::test::RunGame(args, home);
    if (log)
        *log = run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const Json dump = Json::parse(ts::test::ReadFile(home + "/dump.json"), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << run.output;
    return dump;
}

const Json* Find(const Json& dump, const std::string& path) {
    const Json* o = ts::test::FindDumped(dump, path);
    if (!o)
        ADD_FAILURE() << "no object " << path;
    return o;
}

const Json* ComponentOf(const Json* object, const std::string& type) {
    const Json* c = ts::test::DumpedComponent(object, type);
    if (!c)
        ADD_FAILURE() << "no " << type;
    return c;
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

// --- the custom layout ---

const std::string kEditor = "Canvas/SettingsPanel/LayoutEditor/";

std::string Touch(int frame, const char* what, float x, float y) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "do": ")" + what +
           R"(", "id": 1, "at": [)" + std::to_string(x) + ", " + std::to_string(y) + "]}";
}

std::string PadLine(int frame, const char* what, const char* button) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "do": ")" + what + R"(", "button": ")" +
           button + R"("})";
}

// From the main menu: the layout editor, one finger from `from` to `to`, then "Done".
std::vector<std::string> DragOnEditor(ts::Vec2 from, ts::Vec2 to) {
    return {Click(3, "Canvas/MainMenu/Settings"),
            Click(5, kBox + "EditLayout"),
            Touch(8, "touch_down", from.x, from.y),
            Touch(10, "touch_move", (from.x + to.x) / 2, (from.y + to.y) / 2),
            Touch(12, "touch_move", to.x, to.y),
            Touch(14, "touch_up", to.x, to.y),
            Click(16, kEditor + "Bar/Done")};
}

// On the runner's 1280 x 720 screen the standard zones are scaled by 1.549193: the gun's
// centre is 80 reference pixels in from the bottom-right corner, the missile's 200 and 65.
constexpr float kScale = 1.549193f;
const ts::Vec2 kGunCentre{1280 - 80 * kScale, 720 - 80 * kScale};
const ts::Vec2 kMissileCentre{1280 - 200 * kScale, 720 - 65 * kScale};
const float kGunSide = 120 * kScale;

// The stored custom layout in pixels of 1280 x 720, by zone name.
std::map<std::string, ts::Rect> StoredLayout(const Json& dump) {
    std::map<std::string, ts::Rect> out;
    const Json stored = Pref(dump, "TouchCustomLayout");
    if (!stored.is_string()) {
        ADD_FAILURE() << "no custom layout stored";
        return out;
    }
    const Json layout = Json::parse(stored.get<std::string>());
    for (const auto& [name, r] : layout.items())
        out[name] = {r[0].get<float>() * 1280, r[1].get<float>() * 720, r[2].get<float>() * 1280,
                     r[3].get<float>() * 720};
    return out;
}

// A gun dragged to the middle of the screen on the editor fires there in the next run's
// mission; where it was, a finger presses nothing that fires. Left with the back key instead
// of "Done", the editor stores nothing.
TEST(SettingsScenario, AZoneDraggedOnTheEditorFiresFromItsNewPlaceAfterARestart) {
    const ts::Vec2 middle{640, 400};
    struct Case {
        const char* name;
        bool cancelled;
        ts::Vec2 at; // touched in the mission
        bool fired;
    };
    for (const Case& c : {Case{"the new place", false, middle, true},
                          Case{"the old place", false, kGunCentre, false},
                          Case{"cancelled: the old place", true, kGunCentre, true},
                          Case{"cancelled: the new place", true, middle, false}}) {
        const std::string home = ts::test::TempDir();
        const std::string db = home + "/prefs.db";
        std::vector<std::string> edit = DragOnEditor(kGunCentre, middle);
        if (c.cancelled)
            edit.back() = KeyTap(16, "Escape");
        const Json menu = Play({edit}, home, db);
        EXPECT_TRUE((*Find(menu, "Canvas/SettingsPanel/Box"))["activeInHierarchy"].get<bool>())
            << c.name << ": back on the settings page";
        if (c.cancelled) {
            EXPECT_TRUE(Pref(menu, "TouchCustomLayout").is_null()) << c.name;
            EXPECT_TRUE(Pref(menu, "TouchLayout").is_null()) << c.name;
        } else {
            EXPECT_EQ(Pref(menu, "TouchLayout"), 2) << "Done makes the custom layout the one used";
            EXPECT_EQ(ShownValue(menu, "Layout"), "Custom");
            const ts::Rect gun = StoredLayout(menu)["Gun"];
            EXPECT_NEAR(gun.x + gun.width / 2, middle.x, 1.0f) << c.name;
            EXPECT_NEAR(gun.y + gun.height / 2, middle.y, 1.0f) << c.name;
        }

        const Json dump = Play({{kMission1, Touch(120, "touch_down", c.at.x, c.at.y),
                                 Touch(180, "touch_up", c.at.x, c.at.y)},
                                3.5,
                                {}},
                               home, db);
        ASSERT_EQ(dump["scene"], "Sea") << c.name;
        const int bullets = dump["records"]["GlobalGameState"]["bullets"].get<int>();
        EXPECT_EQ(bullets < 1500, c.fired) << c.name << ": " << bullets;
        const Json* touch = ComponentOf(Find(dump, "_Touch Controller"), "TouchControls");
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ((*touch)["zones"][2]["custom"].get<bool>(), !c.cancelled) << c.name;
    }
}

// On a screen with a 100-pixel notch on the left, each edit goes as far as the rules let it:
// out of the notch, no smaller than a tenth of the shorter side (72 pixels), not onto another
// zone; the keys move the zone picked with Tab.
TEST(SettingsScenario, TheEditorKeepsZonesInTheSafeAreaApartAndLargeEnough) {
    const float least = 72.0f;
    const float gunLeft = kGunCentre.x - kGunSide / 2, gunTop = kGunCentre.y - kGunSide / 2;
    const float step = 0.025f * 720;
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::string zone;
        ts::Rect expected; // pixels; a negative field is not looked at
    };
    const float missileLeft = kMissileCentre.x - 45 * kScale;
    // Tab three times from the forward zone: the missile.
    const auto byKeys = [](std::vector<std::string> keys) {
        std::vector<std::string> lines = {Click(3, "Canvas/MainMenu/Settings"),
                                          Click(5, kBox + "EditLayout"), KeyTap(8, "Tab"),
                                          KeyTap(10, "Tab"), KeyTap(12, "Tab")};
        int frame = 14;
        for (const std::string& k : keys) {
            lines.push_back(k.rfind("{", 0) == 0 ? k : KeyTap(frame, k));
            frame += 2;
        }
        lines.push_back(KeyTap(30, "Return"));
        return lines;
    };
    const Case cases[] = {
        {"dragged into the notch",
         DragOnEditor({200, 433}, {0, 433}),
         "Forward",
         {100, -1, 110 * kScale, -1}},
        {"shrunk by its corner",
         DragOnEditor({gunLeft + 3, gunTop + 3}, {1240, 700}),
         "Gun",
         {-1, -1, least, least}},
        {"dragged onto the gun",
         DragOnEditor(kMissileCentre, kGunCentre),
         "Missile",
         {gunLeft - 90 * kScale, -1, 90 * kScale, -1}},
        {"moved by the keys",
         byKeys({"Left", "Left"}),
         "Missile",
         {missileLeft - 2 * step, -1, 90 * kScale, 90 * kScale}},
        {"moved by the gamepad",
         {Click(3, "Canvas/MainMenu/Settings"), Click(5, kBox + "EditLayout"),
          PadLine(8, "pad_down", "leftshoulder"), PadLine(9, "pad_up", "leftshoulder"),
          PadLine(10, "pad_down", "leftshoulder"), PadLine(11, "pad_up", "leftshoulder"),
          PadLine(12, "pad_down", "dpleft"), PadLine(13, "pad_up", "dpleft"),
          PadLine(14, "pad_down", "a"), PadLine(15, "pad_up", "a")},
         "Missile",
         {missileLeft - step, -1, 90 * kScale, 90 * kScale}},
        {"resized by the keys",
         byKeys({R"({"frame": 13, "do": "key_down", "key": "Left Shift"})", "Right", "Down"}),
         "Missile",
         {missileLeft, -1, 90 * kScale + step, 90 * kScale + step}},
    };
    for (const Case& c : cases) {
        const std::string home = ts::test::TempDir();
        const Json dump =
            Play({c.script, 1.0, {}, {"--safe-area", "100,0,0,0"}}, home, home + "/prefs.db");
        std::map<std::string, ts::Rect> zones = StoredLayout(dump);
        ASSERT_EQ(zones.size(), 5u) << c.name;
        const ts::Rect& z = zones[c.zone];
        const float want[4] = {c.expected.x, c.expected.y, c.expected.width, c.expected.height};
        const float got[4] = {z.x, z.y, z.width, z.height};
        for (int i = 0; i < 4; ++i) {
            if (want[i] < 0)
                continue;
            EXPECT_NEAR(got[i], want[i], 1.0f) << c.name << ", " << c.zone << " field " << i;
        }
        for (const auto& [name, r] : zones) {
            EXPECT_GE(r.x, 100 - 0.5f) << c.name << ": " << name << " in the notch";
            EXPECT_GE(std::min(r.width, r.height), least - 0.5f) << c.name << ": " << name;
            for (const auto& [other, o] : zones)
                EXPECT_FALSE(name < other && r.x + 0.5f < o.x + o.width &&
                             o.x + 0.5f < r.x + r.width && r.y + 0.5f < o.y + o.height &&
                             o.y + 0.5f < r.y + r.height)
                    << c.name << ": " << name << " over " << other;
        }
    }
}

// A notch that appears while the editor is open (a phone turned round) pushes the gun inside
// the new safe area and over the missile: "Done" is refused until the missile is dragged off.
TEST(SettingsScenario, ZonesPushedTogetherByANewNotchMustBePulledApartBeforeDone) {
    const std::string home = ts::test::TempDir();
    const std::string db = home + "/prefs.db";
    const std::vector<std::string> open = {
        Click(3, "Canvas/MainMenu/Settings"), Click(5, kBox + "EditLayout"),
        R"({"frame": 8, "do": "safe_area", "insets": [0, 0, 200, 0]})",
        Click(10, kEditor + "Bar/Done")};
    const Json refused = Play({open, 0.25}, home, db);
    EXPECT_TRUE(Pref(refused, "TouchCustomLayout").is_null()) << "nothing stored";
    EXPECT_TRUE(
        (*Find(refused, "Canvas/SettingsPanel/LayoutEditor"))["activeInHierarchy"].get<bool>());
    const Json* line = ComponentOf(Find(refused, kEditor + "Bar/Selected"), "Text");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ((*line)["text"], "Pull apart the zones in red");

    std::vector<std::string> pulled = open;
    for (const std::string& line :
         {Touch(14, "touch_down", kMissileCentre.x, kMissileCentre.y),
          Touch(16, "touch_move", 700, kMissileCentre.y),
          Touch(18, "touch_up", 700, kMissileCentre.y), Click(20, kEditor + "Bar/Done")})
        pulled.push_back(line);
    const Json done = Play({pulled, 0.5}, home, db);
    std::map<std::string, ts::Rect> zones = StoredLayout(done);
    ASSERT_EQ(zones.size(), 5u);
    EXPECT_NEAR(zones["Gun"].x + zones["Gun"].width, 1080, 1.0f) << "pushed out of the notch";
    EXPECT_LE(zones["Missile"].x + zones["Missile"].width, zones["Gun"].x + 0.5f);
}

// The editor as a player sees it, in a window at two sizes with a 60-pixel notch on the left:
// the notch shaded, the forward zone (picked, gold) pushed out of it, the gun's white outline
// where the standard layout has it, and the bar's "Done" button.
TEST(SettingsScenario, ScreenshotsOfTheEditorShowTheNotchTheZonesAndTheBar) {
    if (ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed";
    struct Size {
        int width, height;
        float scale; // the canvas scale
    };
    for (const Size s : {Size{800, 480, 1.0f}, Size{1920, 1080, 2.32379f}}) {
        const std::string home = ts::test::TempDir();
        const std::string name = std::to_string(s.width);
        const std::string png = home + "/" + name + ".png";
        ts::test::WriteFile(home + "/editor.input", Click(3, "Canvas/MainMenu/Settings") + "\n" +
                                                        Click(5, kBox + "EditLayout") + "\n");
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        const std::string command =
            "XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home +
            "/config' xvfb-run -a -n $((100 + $$ % 5000)) -s '-screen 0 " + size +
            "x24' '" TS_BINARY "' --offline --frames 10 --dt 0.0166667 --size " + size +
            " --safe-area 60,0,0,0 --prefs '" + home + "/prefs.db' --input '" + home +
            "/editor.input' --screenshot '" + png + "' > '" + home + "/run.log' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ts::test::ReadFile(home + "/run.log");
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
        ASSERT_NE(pixels, nullptr) << name;
        ASSERT_EQ(w, s.width);
        ASSERT_EQ(h, s.height);
        const auto at = [&](float x, float y) {
            const unsigned char* c = pixels + 3 * (static_cast<int>(y) * w + static_cast<int>(x));
            return glm::ivec3(c[0], c[1], c[2]);
        };
        const glm::ivec3 notch = at(20, s.height / 2.0f);
        EXPECT_LT(notch.r + notch.g + notch.b, 40) << name << ": the notch is shaded";
        const float forwardTop = s.height - (185 + 55) * s.scale;
        const glm::ivec3 forward = at(61, forwardTop + 30 * s.scale);
        EXPECT_TRUE(forward.r > 200 && forward.g > 150 && forward.b < 130)
            << name << ": the picked forward zone's edge just out of the notch";
        const float gunLeft = s.width - 140 * s.scale;
        const glm::ivec3 gun = at(gunLeft + 0.5f * s.scale, s.height - 50 * s.scale);
        EXPECT_TRUE(gun.r > 190 && gun.g > 190 && gun.b > 190) << name << ": the gun's edge";
        const glm::ivec3 inside = at(gunLeft + 10 * s.scale, s.height - 50 * s.scale);
        EXPECT_GT(inside.r + inside.g + inside.b, notch.r + notch.g + notch.b + 60)
            << name << ": the gun's fill over the dark page";
        const glm::ivec3 done = at(s.width / 2.0f + 200 * s.scale, 31 * s.scale + 6 * s.scale);
        EXPECT_TRUE(done.b > done.r + 40 && done.b > 120) << name << ": the Done button";
        stbi_image_free(pixels);
    }
}

// A damaged custom layout in the store is named in the log and the mission flies with the
// standard zones: the gun fires from its standard place.
TEST(SettingsScenario, ADamagedCustomLayoutFallsBackToTheStandardOne) {
    const std::string home = ts::test::TempDir();
    std::string log;
    const Json dump = Play({{kMission1, Touch(120, "touch_down", kGunCentre.x, kGunCentre.y),
                             Touch(180, "touch_up", kGunCentre.x, kGunCentre.y)},
                            3.5,
                            {"TouchLayout=2", R"(TouchCustomLayout={"Gun": [0.4, 0.5)"}},
                           home, home + "/prefs.db", &log);
    ASSERT_EQ(dump["scene"], "Sea");
    EXPECT_NE(log.find("TouchCustomLayout in the store: not a JSON object"), std::string::npos)
        << log;
    EXPECT_LT(dump["records"]["GlobalGameState"]["bullets"].get<int>(), 1500);
    const Json* touch = ComponentOf(Find(dump, "_Touch Controller"), "TouchControls");
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE((*touch)["zones"][2]["custom"].get<bool>());
}

// The palette chosen on the controls page is stored and shown again after a restart.
TEST(SettingsScenario, APaletteChosenInTheMainMenuIsKeptAfterARestart) {
    const std::string home = ts::test::TempDir();
    const std::string db = home + "/prefs.db";
    const Json first =
        Play({{Click(3, "Canvas/MainMenu/Settings"), Click(5, kBox + "ShowControls"),
               Click(7, kControls + "Palette/Up"), Click(9, kControls + "Palette/Up"),
               Click(11, kControls + "Back"), Click(13, kBox + "Back")}},
             home, db);
    EXPECT_EQ(Pref(first, "Palette"), 2);
    const Json second =
        Play({{Click(3, "Canvas/MainMenu/Settings"), Click(5, kBox + "ShowControls")}}, home, db);
    EXPECT_EQ(ControlsText(second, "Palette/Value"), "Protanopia");
}

// --- the palettes in a mission ---

ts::Vec4 Hex(int rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
}

ts::Vec4 ColourOf(const Json& quad) {
    const Json& c = quad["color"];
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
}

ts::Vec2 CentreOf(const Json& quad) {
    const Json& r = quad["rect"];
    return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
}

void ExpectColour(const Json& quad, const ts::Vec4& expected, const std::string& what) {
    const ts::Vec4 c = ColourOf(quad);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(c[i], expected[i], 1e-4f) << what << " colour channel " << i;
}

// A moment of an autopilot flight: the game's seed and the seconds flown.
struct Moment {
    int seed = 0;
    int seconds = 0;
};

// The autopilot over the Arabian city until `moment` in `palette`: the dump of its last frame.
Json FlyArabianCity(int palette, const Moment& moment) {
    const std::string home = ts::test::TempDir();
    const ts::test::GameRun run =
        ts::test::RunGame({"--headless", "--offline", "--mission", "7", "--autopilot", "--seed",
                           std::to_string(moment.seed), "--seconds", std::to_string(moment.seconds),
                           "--prefs", home + "/prefs.db", "--pref",
                           "Palette=" + std::to_string(palette), "--dump", home + "/dump.json"},
                          home);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Json::parse(ts::test::ReadFile(home + "/dump.json"), nullptr, false);
}

struct PaletteFlight {
    const char* name;
    int palette;
    int hostile, friendly; // the colours the README gives the palette
};

// The quads of a dump's last frame by what they draw: the palette's kinds, and the rest.
struct Drawing {
    std::vector<Json> icons, centre, locked, candidates, fills, rest;
};

Drawing Sorted(const Json& dump) {
    Drawing d;
    for (const Json& q : dump["gui"]) {
        const std::string t = q["texture"].get<std::string>();
        if (t == "textures/radar_enemy.png" || t == "textures/radar_ground.png" ||
            t == "textures/radar_air.png" || t == "textures/radar_ship.png")
            d.icons.push_back(q);
        else if (t == "textures/radar_player.png" || t == "textures/radar_self.png")
            d.centre.push_back(q);
        else if (t == "textures/lock_locked.png" || t == "textures/lock_locked_shape.png")
            d.locked.push_back(q);
        else if (t == "textures/lock_candidate.png" || t == "textures/lock_candidate_shape.png")
            d.candidates.push_back(q);
        else if (t == "textures/healthbar_fill.png")
            d.fills.push_back(q);
        else
            d.rest.push_back(q);
    }
    return d;
}

// At one moment of one flight, the same in every palette (the palette changes nothing the
// autopilot sees): each colour-blind palette draws every radar icon, lock marker and
// health-bar fill of the default drawing in its own shape and colour, where the default drew
// it, and nothing else differs.
void ExpectPalettesRedraw(const Moment& moment, const Drawing& standard) {
    ASSERT_EQ(standard.centre.size(), 1u);
    for (const Json& q : standard.icons)
        EXPECT_EQ(q["texture"], "textures/radar_enemy.png");

    const PaletteFlight flights[] = {{"deuteranopia", 1, 0xE69F00, 0x56B4E9},
                                     {"protanopia", 2, 0xFFB000, 0x648FFF},
                                     {"tritanopia", 3, 0xEE6677, 0x66CCEE}};
    for (const PaletteFlight& f : flights) {
        SCOPED_TRACE(f.name);
        const Json dump = FlyArabianCity(f.palette, moment);
        EXPECT_EQ(dump["records"]["GlobalGameState"]["palette"], f.palette);
        const Drawing shown = Sorted(dump);
        EXPECT_EQ(shown.rest, standard.rest) << "everything else drawn alike";
        ASSERT_EQ(shown.icons.size(), standard.icons.size());
        for (size_t i = 0; i < shown.icons.size(); ++i) {
            const Json& now = shown.icons[i];
            const std::string shape = now["texture"].get<std::string>();
            EXPECT_NE(shape, "textures/radar_enemy.png") << "a shape for every enemy";
            ExpectColour(now, Hex(f.hostile, ColourOf(standard.icons[i]).a), shape);
            EXPECT_NEAR(glm::distance(CentreOf(now), CentreOf(standard.icons[i])), 0.0f, 1e-3f);
            EXPECT_GT(now["rect"][2].get<float>(), standard.icons[i]["rect"][2].get<float>())
                << "the shape is larger than the blip";
        }
        ASSERT_EQ(shown.centre.size(), 1u);
        EXPECT_EQ(shown.centre[0]["texture"], "textures/radar_self.png");
        ExpectColour(shown.centre[0], Hex(f.friendly, ColourOf(standard.centre[0]).a), "centre");
        struct Kind {
            const char* what;
            const std::vector<Json>& was;
            const std::vector<Json>& now;
            const char* texture;
            int colour;
        };
        const Kind kinds[] = {
            {"locked", standard.locked, shown.locked, "textures/lock_locked_shape.png", f.hostile},
            {"candidate", standard.candidates, shown.candidates,
             "textures/lock_candidate_shape.png", f.friendly},
            {"health", standard.fills, shown.fills, "textures/healthbar_fill.png", f.friendly}};
        for (const Kind& k : kinds) {
            ASSERT_EQ(k.now.size(), k.was.size()) << k.what;
            for (size_t i = 0; i < k.now.size(); ++i) {
                EXPECT_EQ(k.now[i]["texture"], k.texture) << k.what;
                ExpectColour(k.now[i], Hex(k.colour, 1.0f), k.what);
                EXPECT_EQ(k.now[i]["rect"], k.was[i]["rect"]) << k.what << " where it was";
            }
        }
    }
}

// The radar's icons, the lock markers, and an enemy's bar besides the helicopter's, each seen
// at some moment of the flight over the Arabian city and redrawn there by every palette.
TEST(SettingsScenario, EachPaletteRedrawsTheRadarMarkersAndHealthBarsOfTheSameFlight) {
    // The flight changes with the pilot's every skill, so moments are looked at until each
    // kind has been seen.
    bool icons = false, locked = false, candidates = false, bars = false;
    for (const Moment& m : {Moment{1, 18}, Moment{1, 32}, Moment{1, 19}, Moment{1, 42},
                            Moment{3, 19}, Moment{4, 19}, Moment{1, 14}, Moment{1, 35}}) {
        const Json dump = FlyArabianCity(0, m);
        ASSERT_EQ(dump["scene"], "ArabianCity");
        const Drawing standard = Sorted(dump);
        const bool shows =
            (!icons && !standard.icons.empty()) || (!locked && !standard.locked.empty()) ||
            (!candidates && !standard.candidates.empty()) || (!bars && standard.fills.size() >= 2);
        if (!shows)
            continue;
        SCOPED_TRACE("seed " + std::to_string(m.seed) + " at " + std::to_string(m.seconds) + " s");
        ExpectPalettesRedraw(m, standard);
        icons = icons || !standard.icons.empty();
        locked = locked || !standard.locked.empty();
        candidates = candidates || !standard.candidates.empty();
        bars = bars || standard.fills.size() >= 2;
        if (icons && locked && candidates && bars)
            break;
    }
    EXPECT_TRUE(icons) << "no moment shows an enemy on the radar";
    EXPECT_TRUE(locked) << "no moment shows a locked target";
    EXPECT_TRUE(candidates) << "no moment shows lock candidates";
    EXPECT_TRUE(bars) << "no moment shows an enemy's health bar";
}

} // namespace
