/*
 * Plays the menu and the missions through button clicks, the back key, messages and direct handler
 * calls, then checks the game state, the panels, the sound, the time scale and the stored
 * progress. Tests build their own FlowWorld, write preferences before loading the scene that reads
 * them, and run frames or seconds so that delayed changes and scene loads take effect. Progress
 * and sound live both in GlobalEngine's statics and in the preferences, so several tests compare
 * the two. The layout tests compare rectangles at several screen sizes with the advert banner and
 * the HUD.
 */
#include "CaseName.h"
#include "FlowTestKit.h"

#include "audio/AudioPlayer.h"
#include "engine/SceneFile.h"
#include "engine/StateDump.h"
#include "flow/ADManager.h"
#include "flow/BriefingLine.h"
#include "mission/Indicator.h"
#include "mission/RadarSystem.h"
#include "render/Gui.h"
#include "services/HouseAdService.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"
#include "ui/UiRect.h"

using flow_test::FlowWorld;
using ts::Log;
using ts::LogLevel;

namespace {

// A map scene of missions 4 to 6 (the plain stand-in, not the test range).
constexpr const char* kMission = "Desert";

// Needs a scene with a Player. Pause tests read it beside MusicAudio, since a pause must hold both
// and a resume must restart both.
ts::AudioPlayer* PlayerAudio(FlowWorld& w) {
    return w.find("Player")->getComponent<ts::AudioPlayer>();
}
ts::AudioPlayer* MusicAudio(FlowWorld& w) {
    return w.find("Music Audio")->getComponent<ts::AudioPlayer>();
}
// Reads the component's enabled flag. Whether the cross was really drawn is a separate value,
// `crossDrawn`, which the briefing card test uses.
bool IndicatorOn(FlowWorld& w) {
    return w.find("Player")->getComponent<Indicator>()->enabled();
}
// The radar is drawn: it goes with the aiming cross, off under the panels.
bool RadarShown(FlowWorld& w) {
    return w.find("Player")->getComponent<RadarSystem>()->visible;
}
// The component's own flag, so it tells whether touch input is taken and not whether the object is
// shown.
bool TouchOn(FlowWorld& w) {
    return w.find("_Touch Controller")->getComponent<ts::TouchControls>()->enabled();
}
// True when all five parts are shown, so one missing part fails a check that a resume brought
// everything back. A false result does not tell that all are hidden; tests for that ask for single
// parts.
bool HudShown(FlowWorld& w) {
    for (const char* hud : {"Canvas/MissionInfo", "Canvas/HealthBar", "Canvas/GUI",
                            "Canvas/ExitButton", "Canvas/PauseButton"})
        if (!w.shown(hud))
            return false;
    return true;
}

} // namespace

// --- the back key over every state ---

struct BackKeyCase {
    const char* scene;
    GameState before;
    GameState after;
    const char* shownAfter;  // a panel shown after the key, or nullptr
    const char* hiddenAfter; // a panel hidden after the key, or nullptr
    // When this differs from `scene`, the test checks the new scene's name and stops there;
    // `after` and the two panels are then not compared.
    const char* sceneAfter;  // the scene a frame later
};
void PrintTo(const BackKeyCase& c, std::ostream* os) {
    // Indexed by the numeric value of GameState, so the names must stay in the order of its
    // enumerators. Scene and state together differ in every row, which keeps the printed cases
    // apart.
    static const char* const kStates[] = {
        "MainMenu", "Exit",     "LevelSelect",    "InGame",          "Pause",
        "Fail",     "Complete", "SequenceScreen", "MissionBriefing", "PreState"};
    *os << c.scene << " " << kStates[static_cast<int>(c.before)];
}

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(BackKey, ActsOnTheCurrentState) {
    const BackKeyCase& c = GetParam();
    FlowWorld w;
    w.load(c.scene);
    // These three states come with something open on the screen. It is opened first, so that the
    // later check for a hidden panel has something to prove; the other states are just set.
    if (c.before == GameState::Exit)
        w.gui().PressedExitMainMenu();
    if (c.before == GameState::Pause)
        w.gui().PressedPause();
    if (c.before == GameState::Fail)
        w.find("Canvas/FailedPanel")->setActive(true);
    // Written last, so it holds whatever state the handlers above have left.
    w.gui().state = c.before;
    const bool inMenu = std::string(c.scene) == "main menu";
    // The map selection belongs to the menu, so a mission scene is not asked for it.
    const bool mapSelectBefore = inMenu && w.shown("Canvas/MapSelect");

    w.backKey();
    // backKey has already run the frame at whose end the load happens, so the new scene's name can
    // be read at once. The old scene's panels are gone by then, hence the early return.
    if (c.sceneAfter != std::string(c.scene)) {
        EXPECT_EQ(w.engine().sceneName(), c.sceneAfter) << "loaded at the end of the frame";
        return;
    }
    EXPECT_EQ(w.gui().state, c.after);
    if (c.shownAfter) {
        EXPECT_TRUE(w.shown(c.shownAfter)) << c.shownAfter;
    }
    if (c.hiddenAfter) {
        EXPECT_FALSE(w.shown(c.hiddenAfter)) << c.hiddenAfter;
    }
    if (inMenu) {
        EXPECT_EQ(w.shown("Canvas/MapSelect"), mapSelectBefore) << "no panel changes";
    }
    // One more frame would bring out a scene load that the key had wrongly asked for.
    w.frames(1);
    EXPECT_EQ(w.engine().sceneName(), c.scene);
}

// In the menu the key goes one step back: MissionBriefing to LevelSelect, LevelSelect to MainMenu,
// while MainMenu and Exit swap. In a mission InGame and Pause swap, with the pause panel closed
// and the pause button shown in both rows. SequenceScreen, Complete and PreState ignore the key.
INSTANTIATE_TEST_SUITE_P(
    EveryState, BackKey,
    ::testing::Values(BackKeyCase{"main menu", GameState::MainMenu, GameState::Exit,
                                  "Canvas/ExitDialog", nullptr, "main menu"},
                      BackKeyCase{"main menu", GameState::Exit, GameState::MainMenu, nullptr,
                                  "Canvas/ExitDialog", "main menu"},
                      BackKeyCase{"main menu", GameState::LevelSelect, GameState::MainMenu, nullptr,
                                  "Canvas/ExitDialog", "main menu"},
                      BackKeyCase{"main menu", GameState::MissionBriefing, GameState::LevelSelect,
                                  nullptr, "Canvas/ExitDialog", "main menu"},
                      BackKeyCase{"main menu", GameState::SequenceScreen, GameState::SequenceScreen,
                                  nullptr, "Canvas/ExitDialog", "main menu"},
                      BackKeyCase{kMission, GameState::InGame, GameState::Pause,
                                  "Canvas/PauseButton", "Canvas/PausePanel", kMission},
                      BackKeyCase{kMission, GameState::Pause, GameState::InGame,
                                  "Canvas/PauseButton", "Canvas/PausePanel", kMission},
                      BackKeyCase{kMission, GameState::Fail, GameState::MainMenu, nullptr,
                                  "Canvas/FailedPanel", "main menu"},
                      BackKeyCase{kMission, GameState::Complete, GameState::Complete, nullptr,
                                  nullptr, kMission},
                      BackKeyCase{kMission, GameState::PreState, GameState::PreState, nullptr,
                                  nullptr, kMission}),
    ts::test::CaseName());

// This pause differs from the button's in what it shows, a single line instead of the panel, but
// it must stop the same things: indicator, touch, both audio players and time.
TEST(AllGUIPause, BackKeyPausesWithoutThePanelAndASecondResumes) {
    FlowWorld w;
    w.load(kMission);
    w.backKey();
    EXPECT_EQ(w.gui().state, GameState::Pause);
    EXPECT_TRUE(w.shown("Canvas/PausedLine")) << "no panel, so a line says why it stopped";
    EXPECT_FALSE(w.shown("Canvas/PausePanel"));
    EXPECT_FALSE(IndicatorOn(w));
    EXPECT_FALSE(TouchOn(w));
    EXPECT_TRUE(PlayerAudio(w)->isPaused());
    EXPECT_TRUE(MusicAudio(w)->isPaused());
    EXPECT_EQ(w.engine().time().timeScale, 0.0f);
    // The second press has to undo each step of the first; one left out would leave the player
    // without aim, touch or sound in a running mission.
    w.backKey();
    EXPECT_EQ(w.gui().state, GameState::InGame);
    EXPECT_FALSE(w.shown("Canvas/PausedLine"));
    EXPECT_TRUE(IndicatorOn(w));
    EXPECT_TRUE(TouchOn(w));
    EXPECT_TRUE(PlayerAudio(w)->isPlaying());
    EXPECT_TRUE(MusicAudio(w)->isPlaying());
    EXPECT_TRUE(HudShown(w));
    EXPECT_EQ(w.engine().time().timeScale, 1.0f);
}

// --- pause stops the world ---

TEST(AllGUIPause, PauseButtonStopsTheWorldAndResumeBringsEverythingBack) {
    FlowWorld w;
    w.load(kMission);
    // Clicking through the Button component tests the scene's binding as well as the handler
    // behind it.
    w.call("Canvas/PauseButton", "Button", "Click");
    EXPECT_TRUE(w.shown("Canvas/PausePanel"));
    EXPECT_FALSE(w.shown("Canvas/PausedLine")) << "the panel says it already";
    EXPECT_FALSE(w.shown("Canvas/PauseButton"));
    EXPECT_FALSE(w.shown("Canvas/MissionInfo"));
    EXPECT_FALSE(RadarShown(w)) << "bright over the panel's backdrop";
    // Taken after the click, so the values compared below are those of the stopped world.
    const double paused = w.engine().time().time;
    const float musicAt = MusicAudio(w)->time();
    // Two seconds of frames pass although the time scale is 0. Game time must not move at all,
    // which is why the comparison is exact.
    w.seconds(2.0f);
    EXPECT_EQ(w.engine().time().time, paused) << "game time stands still while paused";
    EXPECT_EQ(MusicAudio(w)->time(), musicAt);

    w.call("Canvas/PausePanel/Box/Resume", "Button", "Click");
    EXPECT_FALSE(w.shown("Canvas/PausePanel"));
    EXPECT_TRUE(HudShown(w));
    EXPECT_TRUE(RadarShown(w));
    EXPECT_TRUE(MusicAudio(w)->isPlaying());
    EXPECT_GE(MusicAudio(w)->time(), musicAt) << "the music resumes where it stopped";
    w.seconds(0.5f);
    // Half a second was played; the 0.1 of slack allows for the length of single frames.
    EXPECT_GT(w.engine().time().time, paused + 0.4);
}

// The time scale belongs to the engine and not to the scene. A handler that left it at 0 would
// load a menu or a mission that stands still.
TEST(AllGUIPause, LeavingAPausedMissionRunsTheWorldAgain) {
    for (const char* handler : {"PressedMenuPause", "PressedReplayPause"}) {
        FlowWorld w;
        w.load(kMission);
        w.gui().pausesetup();
        w.gui().PressedPause();
        w.call("Canvas", "AllGUI", handler);
        // Read before the next frame: the handler itself must restore the scale and not leave it
        // to the scene that follows.
        EXPECT_EQ(w.engine().time().timeScale, 1.0f) << handler;
        w.frames(1);
        EXPECT_EQ(w.engine().sceneName(),
                  std::string(handler) == "PressedMenuPause" ? "main menu" : kMission);
    }
}

// The exit dialog stops the world just as a pause does: time, aim and music halt when it opens.
// "No" must give all of them back, touch and the player's audio included.
TEST(AllGUIPause, MissionExitDialogStopsAndNoGivesEverythingBack) {
    FlowWorld w;
    w.load(kMission);
    w.call("Canvas/ExitButton", "Button", "Click");
    EXPECT_TRUE(w.shown("Canvas/ExitDialog"));
    EXPECT_EQ(w.engine().time().timeScale, 0.0f);
    EXPECT_FALSE(IndicatorOn(w));
    EXPECT_TRUE(MusicAudio(w)->isPaused());
    w.call("Canvas/ExitDialog/Box/No", "Button", "Click");
    EXPECT_FALSE(w.shown("Canvas/ExitDialog"));
    EXPECT_EQ(w.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(IndicatorOn(w));
    EXPECT_TRUE(TouchOn(w));
    EXPECT_TRUE(PlayerAudio(w)->isPlaying());
    EXPECT_TRUE(MusicAudio(w)->isPlaying());
}

// Over the "Leave the mission?" dialog the back key answers "No" in a running mission and
// does nothing over a paused one: the world never runs behind the dialog.
TEST(AllGUIPause, BackKeyOverTheExitDialogNeverRunsTheWorldBehindIt) {
    // The dialog can open over a running or an already stopped world. Closing it must return to
    // the one it was opened over, so a plain "run again" on closing would be wrong in the paused
    // round.
    for (bool pausedFirst : {false, true}) {
        SCOPED_TRACE(pausedFirst ? "paused by the back key first" : "running");
        FlowWorld w;
        w.load(kMission);
        if (pausedFirst)
            w.backKey();
        w.call("Canvas/ExitButton", "Button", "Click");
        // Two presses, because one would not show the difference: in a running mission the first
        // closes the dialog and the second pauses, while over a paused one both must change
        // nothing.
        w.backKey();
        w.backKey();
        if (pausedFirst) {
            EXPECT_TRUE(w.shown("Canvas/ExitDialog"));
            EXPECT_EQ(w.gui().state, GameState::Pause);
            EXPECT_EQ(w.engine().time().timeScale, 0.0f);
            w.call("Canvas/ExitDialog/Box/No", "Button", "Click");
            EXPECT_EQ(w.engine().time().timeScale, 0.0f) << "No leaves the mission paused";
            continue;
        }
        // The first key closed the dialog as No does; the second paused the mission.
        EXPECT_FALSE(w.shown("Canvas/ExitDialog"));
        EXPECT_EQ(w.gui().state, GameState::Pause);
        EXPECT_EQ(w.engine().time().timeScale, 0.0f);
    }
}

// Focus lost while "Loading" runs, or before the mission's first frame, pauses it at start.
TEST(AllGUIPause, MissionStartingWithoutFocusStartsPaused) {
    // Losing the focus and going to the background are separate flags, and either is enough to
    // start the mission paused.
    struct Case {
        const char* name;
        bool focused;
        bool background;
        bool paused;
    };
    for (const Case& c :
         {Case{"focused", true, false, false}, Case{"unfocused", false, false, true},
          Case{"background", true, true, true}}) {
        SCOPED_TRACE(c.name);
        FlowWorld w;
        w.load("Loading");
        // Set before the mission loads, with the current frame number beside the flags. The
        // "focused" row is stamped in the same way, so a fresh stamp without a loss must not
        // pause.
        w.engine().appFocus() = {c.focused, c.background, w.engine().time().frameCount};
        w.frames(1);
        w.load(kMission);
        EXPECT_EQ(w.gui().state, c.paused ? GameState::Pause : GameState::InGame);
        // Unlike a pause by the back key, this one opens the panel.
        EXPECT_EQ(w.shown("Canvas/PausePanel"), c.paused);
        EXPECT_EQ(w.engine().time().timeScale, c.paused ? 0.0f : 1.0f);
    }
}

TEST(AllGUIPause, FocusLossPausesARunningMissionOnly) {
    FlowWorld w;
    w.load(kMission);
    // Stamps the change with the current frame, then runs one frame in which the GUI can notice
    // it.
    auto loseFocus = [&w](bool focused, bool background) {
        w.engine().appFocus() = {focused, background, w.engine().time().frameCount};
        w.frames(1);
    };
    loseFocus(true, true); // to the background
    EXPECT_EQ(w.gui().state, GameState::Pause);
    EXPECT_TRUE(w.shown("Canvas/PausePanel"));
    EXPECT_EQ(w.engine().time().timeScale, 0.0f);

    w.gui().PressedResumePause();
    // A default AppFocus stands for the focus being back. Resuming came first, so the check below
    // would catch a new pause caused by the return.
    w.engine().appFocus() = ts::AppFocus{};
    w.frames(2);
    EXPECT_EQ(w.gui().state, GameState::InGame) << "regaining focus does not pause";
    // A finished mission has nothing left to pause, so losing the focus must leave Complete as it
    // is; Pause here would replace the result.
    w.gui().state = GameState::Complete;
    loseFocus(false, false); // another window took the focus
    EXPECT_EQ(w.gui().state, GameState::Complete);
}

// The pause panel's help keeps its authored lines at every screen size: no line wraps and
// leaves an orphan word, and the block fits its box.
TEST(AllGUIPause, HelpTextKeepsItsLinesFrom800x480To1920x1080) {
    for (const glm::ivec2 screen : {glm::ivec2(800, 480), glm::ivec2(1024, 600),
                                    glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        FlowWorld w;
        // The screen size is set before the load, so the scene is laid out at that size from its
        // first frame.
        w.engine().setScreenSize(screen.x, screen.y);
        w.load(kMission);
        const ts::Object* help = w.find("Canvas/PausePanel/Box/Controls");
        ASSERT_NE(help, nullptr);
        const ts::Text* text = help->getComponent<ts::Text>();
        const ts::Rect box = ts::UiRect::RectOf(*help);
        // The authored size is in layout units; times the UI scale it gives the size in pixels,
        // the unit of the box.
        const float size = text->size * ts::UiRect::ScaleOf(*help);
        ts::Gui& gui = ts::Gui::Of(w.engine());
        // Measured once with the box's width, which wraps, and once without a width, which keeps
        // the authored breaks. One wrapped line would make the first result a line taller, so
        // equal heights mean no wrap.
        const ts::Vec2 wrapped = gui.measureText(text->text, size, box.width);
        EXPECT_EQ(wrapped.y, gui.measureText(text->text, size).y) << "a line wrapped";
        EXPECT_LE(wrapped.x, box.width);
        EXPECT_LE(wrapped.y, box.height);
    }
}

// The advert banner stays at the top centre through a mission: the pause panel starts below it
// and the settings headings stand beside it, at every screen size.
TEST(AllGUIPause, PanelsLeaveTheAdvertBannerClear) {
    for (const glm::ivec2 screen : {glm::ivec2(800, 480), glm::ivec2(1280, 720),
                                    glm::ivec2(1920, 1080), glm::ivec2(2560, 1600)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        FlowWorld w;
        w.engine().setScreenSize(screen.x, screen.y);
        w.load(kMission);
        // The service is built here just to ask where its banner lies on this screen; no advert is
        // loaded.
        const ts::Rect banner = ts::HouseAdService(w.engine()).bannerRect(ts::BannerPosition::Top);
        for (const char* path : {"Canvas/PausePanel/Box", "Canvas/SettingsPanel/Box/Heading",
                                 "Canvas/SettingsPanel/Controls/Heading"}) {
            const ts::Object* o = w.find(path);
            ASSERT_NE(o, nullptr) << path;
            const ts::Rect r = ts::UiRect::RectOf(*o);
            // y grows downwards. A rectangle is clear when it starts below the banner or lies
            // wholly to its left or right; touching edges count as clear. There is no test for
            // "above", since the banner is at the top.
            const bool apart = r.y >= banner.y + banner.height || r.x + r.width <= banner.x ||
                               r.x >= banner.x + banner.width;
            EXPECT_TRUE(apart) << path << " under the banner";
        }
    }
}

TEST(AllGUIPause, HandlersSkipAGonePlayerWithALogLine) {
    FlowWorld w;
    w.load(kMission);
    w.scene().destroy(w.find("Player"));
    // Lets the destruction take effect before the key is pressed.
    w.frames(1);
    w.backKey();
    EXPECT_EQ(w.gui().state, GameState::Pause);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no object 'Player'"));
    EXPECT_FALSE(TouchOn(w)) << "the steps after the gone object still run";
    // Resumes first, so the clear comes in a running mission. The 1.5 seconds after it cover the
    // delay before Complete, and reaching that state shows that the clear, too, gets past the
    // missing player.
    w.backKey();
    w.gui().MissionClear();
    w.seconds(1.5f);
    EXPECT_EQ(w.gui().state, GameState::Complete);
}

// --- first start, progress and locks ---

TEST(AllGUIMainMenu, FirstStartOnAFreshStore) {
    // No preference is written, so each value below is the default for a missing entry.
    FlowWorld w;
    w.load("main menu");
    EXPECT_EQ(w.gui().state, GameState::MainMenu);
    EXPECT_TRUE(GlobalEngine::soundOn);
    EXPECT_TRUE(GlobalEngine::musicSwitch);
    EXPECT_EQ(GlobalEngine::maxLevel, 1);
    EXPECT_TRUE(w.shown("Canvas/MainMenu/SoundOn"));
    EXPECT_FALSE(w.shown("Canvas/MainMenu/SoundOff"));
    EXPECT_TRUE(w.shown("Canvas/MainMenu/MusicOff"));
    EXPECT_FALSE(w.shown("Canvas/MainMenu/MusicOn"));
    EXPECT_FALSE(w.shown("Menu Music"));
    for (int j = 1; j <= 9; ++j)
        EXPECT_TRUE(w.shown("Canvas/MapSelect/Lock" + std::to_string(j))) << j;
    // The static handle must lead to the AllGUI of the scene now loaded.
    EXPECT_EQ(AllGUI::instance.get(), &w.gui());
    EXPECT_EQ(w.engine().targetFrameRate(), 60);
    const ADManager* ads = w.find("Canvas")->getComponent<ADManager>();
    EXPECT_TRUE(ads->banner && ads->interstitial);
    // The dump stores the state as its number, and MainMenu is 0. Reordering GameState would
    // change what the dumps say.
    const ts::Json record = ts::DumpState(w.engine())["records"]["AllGUI"];
    EXPECT_EQ(record["object"], "Canvas");
    EXPECT_EQ(record["state"], 0);
}

// The second visit reloads the same scene. The list of advert calls runs on across the load, so
// the banner of each visit is in it, two in all.
TEST(AllGUIMainMenu, EveryMenuVisitCreatesABanner) {
    FlowWorld w;
    w.load("main menu");
    w.gui().pressedbackMainmenu();
    EXPECT_TRUE(w.shown("Canvas/LoadingPanel"));
    w.frames(2);
    EXPECT_EQ(w.engine().sceneName(), "main menu");
    EXPECT_EQ(std::count_if(w.adCalls().begin(), w.adCalls().end(),
                            [](const std::string& c) { return c.starts_with("create banner"); }),
              2);
}

// A stored progress and how far it opens the map selection. Progress 2 hides the first lock, 4
// still hides no second one, and 26 hides all nine.
struct LockCase {
    int maxLevel;
    int hiddenLocks; // locks 1 to this are hidden, the others shown
};
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << "maxLevel " << c.maxLevel;
}

class LockOverlays : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockOverlays, FollowTheStoredProgress) {
    FlowWorld w;
    // Must come before the load, because the menu sets its locks from the store when it starts.
    w.engine().prefs().writeInt("MaxLevel", GetParam().maxLevel);
    w.load("main menu");
    for (int j = 1; j <= 9; ++j)
        EXPECT_EQ(w.shown("Canvas/MapSelect/Lock" + std::to_string(j)), j > GetParam().hiddenLocks)
            << "lock " << j;
}

INSTANTIATE_TEST_SUITE_P(Thresholds, LockOverlays,
                         ::testing::Values(LockCase{1, 0}, LockCase{2, 1}, LockCase{4, 1},
                                           LockCase{26, 9}),
                         ts::test::CaseName());

// Progress before the clear, the mission cleared, and the progress stored afterwards. Clearing the
// mission that equals the progress raises it by one (29 to 30), clearing an earlier one leaves it
// (12 stays 12), and 30 is the ceiling, which also brings a stored 40 down.
struct ClearCase {
    int storedMaxLevel;
    int mission;
    int expected;
};
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << "stored " << c.storedMaxLevel << " mission " << c.mission;
}

class ClearProgress : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearProgress, RaisesAndStoresTheProgress) {
    const ClearCase& c = GetParam();
    FlowWorld w;
    w.engine().prefs().writeInt("MaxLevel", c.storedMaxLevel);
    w.load("main menu");
    EXPECT_EQ(GlobalEngine::maxLevel, c.storedMaxLevel) << "no range check on read";
    // Set after the menu has loaded and before the mission does. It is a static, so the choice
    // survives the change of scene and tells the clear which mission was won.
    GlobalEngine::selectedMission = c.mission;
    w.load(kMission);
    w.find("Canvas")->sendMessage("MissionClear");
    // A clear has two stages. Panel, touch and stored progress change at once in PreState; the
    // rest waits about a second for Complete.
    EXPECT_EQ(w.gui().state, GameState::PreState);
    // activeSelf reads the panel's own flag and leaves its parents out of account.
    EXPECT_TRUE(w.find("Canvas/ClearedPanel")->activeSelf());
    EXPECT_FALSE(w.shown("Canvas/PauseButton"));
    EXPECT_FALSE(TouchOn(w));
    EXPECT_EQ(w.pref("MaxLevel"), c.expected) << "stored as soon as the clear comes";
    // Just over the delay of the second stage, which then turns off the indicator and pauses the
    // player's audio.
    w.seconds(1.1f);
    EXPECT_EQ(w.gui().state, GameState::Complete);
    EXPECT_EQ(GlobalEngine::maxLevel, c.expected);
    EXPECT_EQ(w.pref("MaxLevel"), c.expected);
    EXPECT_FALSE(IndicatorOn(w));
    EXPECT_TRUE(PlayerAudio(w)->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Rule, ClearProgress,
                         ::testing::Values(ClearCase{12, 5, 12}, ClearCase{29, 29, 30},
                                           ClearCase{30, 30, 30}, ClearCase{40, 5, 30},
                                           ClearCase{1, 1, 2}),
                         ts::test::CaseName());

// The delay is measured in three parts: 6 seconds at time scale 0 that must not count, 4.9 seconds
// that are not enough, and 0.2 more, which make 5.1 and bring Fail.
TEST(AllGUIMission, FailWaitsFiveSecondsOfGameTime) {
    FlowWorld w;
    w.load(kMission);
    w.gui().MissionFail();
    EXPECT_EQ(w.gui().state, GameState::PreState);
    EXPECT_TRUE(w.find("Canvas/FailedPanel")->activeSelf());
    EXPECT_FALSE(TouchOn(w));
    EXPECT_FALSE(RadarShown(w)) << "bright over the panel's backdrop";
    EXPECT_TRUE(w.adCalled("full-screen advert 1 show"));
    w.engine().setTimeScale(0.0f);
    w.seconds(6.0f);
    EXPECT_EQ(w.gui().state, GameState::PreState) << "scaled time stood still";
    w.engine().setTimeScale(1.0f);
    w.seconds(4.9f);
    EXPECT_EQ(w.gui().state, GameState::PreState);
    w.seconds(0.2f);
    EXPECT_EQ(w.gui().state, GameState::Fail);
    EXPECT_FALSE(IndicatorOn(w));
    EXPECT_FALSE(RadarShown(w));
}

// Muting cannot be a single pass at load: players made later must fall silent too. It goes on
// while the mission is in play and rests during a pause.
TEST(AllGUIMission, SoundOffMutesEveryPlayerIncludingNewOnesWhilePlaying) {
    FlowWorld w;
    w.engine().prefs().writeInt("Sound", 0);
    w.load(kMission);
    EXPECT_TRUE(PlayerAudio(w)->mute);
    EXPECT_TRUE(MusicAudio(w)->mute);

    w.gui().pausesetup();
    w.gui().PressedPause();
    ts::AudioPlayer* late = w.scene().createObject("Late")->addComponent<ts::AudioPlayer>();
    w.frames(2);
    EXPECT_FALSE(late->mute) << "players created while paused stay audible until play resumes";
    w.gui().PressedResumePause();
    // One frame after the resume is enough to catch up with the player made during the pause.
    w.frames(1);
    EXPECT_TRUE(late->mute);
    ts::AudioPlayer* later = w.scene().createObject("Later")->addComponent<ts::AudioPlayer>();
    w.frames(1);
    EXPECT_TRUE(later->mute);
}

TEST(AllGUIMission, SoundReadRules) {
    // The menu takes exactly 1 as on; a mission takes exactly 0 as off.
    for (const int stored : {0, 1, 7}) {
        FlowWorld menu;
        menu.engine().prefs().writeInt("Sound", stored);
        menu.load("main menu");
        // A stored 7 is the value that separates the two rules: the menu reads it as off, while
        // the mission below leaves the music audible.
        EXPECT_EQ(GlobalEngine::soundOn, stored == 1) << stored;
        FlowWorld mission;
        mission.engine().prefs().writeInt("Sound", stored);
        mission.load(kMission);
        EXPECT_EQ(MusicAudio(mission)->mute, stored == 0) << stored;
    }
}

// --- level selection ---

struct SelectCase {
    int maxLevel;
    int previousMap;
    const char* button;
    int expectedMap;
    bool briefing;
};
void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << "maxLevel " << c.maxLevel << " map " << c.previousMap << " " << c.button;
}

class SelectLevelNames : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectLevelNames, PickTheMapAndCheckIt) {
    const SelectCase& c = GetParam();
    FlowWorld w;
    w.load("main menu");
    // Set after the load, which would overwrite it with the stored progress.
    GlobalEngine::maxLevel = c.maxLevel;
    w.gui().selectedMap = c.previousMap;
    // Gives the refused rows a known state that must stay as it was.
    w.gui().state = GameState::SequenceScreen;
    w.gui().SelectLevel(c.button);
    EXPECT_EQ(w.gui().selectedMap, c.expectedMap);
    EXPECT_EQ(w.gui().state, c.briefing ? GameState::MissionBriefing : GameState::SequenceScreen);
}

// The briefing opens when the selected map is not above maxLevel: map 6 is refused at 5 and opens
// at 6. A full path works like the bare name. A name that is no map, such as "Lighthouse", keeps
// the earlier selection, and the check is then made on that: 3 against 9 passes, and so does 0
// against 0.
INSTANTIATE_TEST_SUITE_P(MapButtons, SelectLevelNames,
                         ::testing::Values(SelectCase{1, 0, "Sea", 1, true},
                                           SelectCase{5, 0, "Sea 2", 6, false},
                                           SelectCase{6, 0, "Sea 2", 6, true},
                                           SelectCase{1, 0, "Canvas/MapSelect/Desert", 2, false},
                                           SelectCase{3, 0, "ArabianCity", 3, true},
                                           SelectCase{4, 0, "DarkOcean 1", 6, false},
                                           SelectCase{9, 3, "Lighthouse", 3, true},
                                           SelectCase{0, 0, "Lighthouse", 0, true}),
                         ts::test::CaseName());

TEST(AllGUILevelSelection, MapPanelsOpenAndClose) {
    FlowWorld w;
    w.load("main menu");
    w.call("Canvas/MainMenu/Play", "Button", "Click");
    EXPECT_TRUE(w.shown("Canvas/MapSelect"));
    EXPECT_EQ(w.gui().state, GameState::SequenceScreen);
    // Snow is the fourth map, hence panel 4.
    w.call("Canvas/MapSelect/Snow", "Button", "Click");
    EXPECT_FALSE(w.shown("Canvas/MapSelect"));
    EXPECT_TRUE(w.shown("Canvas/MapPanel4"));
    // Closes whichever map panel is open and returns to the selection, so the loop below looks at
    // all ten.
    w.gui().backlevelpanel();
    EXPECT_TRUE(w.shown("Canvas/MapSelect"));
    for (int k = 1; k <= 10; ++k)
        EXPECT_FALSE(w.shown("Canvas/MapPanel" + std::to_string(k))) << k;
    w.call("Canvas/MapSelect/Back", "Button", "Click");
    EXPECT_FALSE(w.shown("Canvas/MapSelect"));
    EXPECT_EQ(w.gui().state, GameState::MainMenu);
}

// "level1" to "level10" each open their own map panel and close the map selection.
TEST(AllGUILevelSelection, EachMapOperationOpensItsPanel) {
    FlowWorld w;
    w.load("main menu");
    for (int map = 1; map <= 10; ++map) {
        // Goes back to the open selection in each round; without it the check that the operation
        // closes the selection would prove nothing after the first map.
        w.gui().backlevelpanel();
        w.call("Canvas", "AllGUI", "level" + std::to_string(map));
        EXPECT_FALSE(w.shown("Canvas/MapSelect")) << map;
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(w.shown("Canvas/MapPanel" + std::to_string(k)), k == map) << map;
    }
}

TEST(AllGUILevelSelection, MissionButtonsCarryTheirNumbers) {
    for (int k = 1; k <= 10; ++k)
        for (int i = 0; i < 3; ++i) {
            // Three missions to a map, numbered straight through: map 1 has 1 to 3, map 4 has 10
            // to 12 and map 10 has 28 to 30.
            const int mission = 3 * k - 2 + i;
            FlowWorld w;
            w.load("main menu");
            w.call("Canvas/MapPanel" + std::to_string(k) + "/Mission" + std::to_string(mission),
                   "Button", "Click");
            EXPECT_EQ(GlobalEngine::selectedMission, mission);
            EXPECT_EQ(w.gui().state, GameState::InGame);
            w.frames(1);
            // The mission does not load directly. The Loading scene comes first, and the static
            // selectedMission carries the choice through it.
            EXPECT_EQ(w.engine().sceneName(), "Loading");
        }
}

// --- sound and music switches ---

TEST(AllGUISwitches, SoundToggleStoresSwitchesIconsAndMutes) {
    FlowWorld w;
    w.load("main menu");
    ts::AudioPlayer* click = w.scene().createObject("Click")->addComponent<ts::AudioPlayer>();
    // The new player is added to the menu's list by hand, so that the sound switch reaches it.
    w.gui().audioSources.emplace_back(click);
    struct Step {
        int stored;
        bool onIcon;
        bool muted;
    };
    // Both steps run in the same world, and sound starts on: the first press turns it off, the
    // second on again, so their order matters.
    for (const Step& s : {Step{0, false, true}, Step{1, true, false}}) {
        w.gui().SettingSound();
        EXPECT_EQ(w.pref("Sound"), s.stored);
        EXPECT_EQ(GlobalEngine::soundOn, s.stored == 1);
        EXPECT_EQ(w.shown("Canvas/MainMenu/SoundOn"), s.onIcon);
        EXPECT_EQ(w.shown("Canvas/MainMenu/SoundOff"), !s.onIcon);
        EXPECT_EQ(click->mute, s.muted);
    }
}

// Unlike the sound switch, this one changes the preference and the flag but leaves its icon alone,
// so the icon is compared with its state before the first press.
TEST(AllGUISwitches, MusicToggleStoresOnly) {
    FlowWorld w;
    w.load("main menu");
    const bool iconBefore = w.shown("Canvas/MainMenu/MusicOff");
    for (const int stored : {0, 1}) {
        w.gui().SettingMusic();
        EXPECT_EQ(w.pref("Music"), stored);
        EXPECT_EQ(GlobalEngine::musicSwitch, stored == 1);
        EXPECT_EQ(w.shown("Canvas/MainMenu/MusicOff"), iconBefore);
    }
}

// --- transition and selection groups (handlers no shipped scene binds) ---

TEST(AllGUILevelSelection, TransitionAndSelectionGroups) {
    FlowWorld w;
    // Any running scene would do; it merely hosts the menu object that the test builds below.
    w.load("Level1");
    ts::Json groups = ts::Json::array();
    // Transition starts inactive, so seeing it shown later proves that the handler turned it on.
    ts::Json children = ts::Json::array({{{"name", "Transition"}, {"active", false}}});
    for (int g = 1; g <= 5; ++g) {
        ts::Json group = ts::Json::array();
        for (int i = 1; i <= 3; ++i) {
            // Group and place make the name: G23 is the third object of group 2. AllGUI refers to
            // the objects by path, so the names here and the "Menu/" prefix must agree with the
            // hierarchy.
            const std::string name = "G" + std::to_string(g) + std::to_string(i);
            children.push_back({{"name", name}});
            group.push_back("Menu/" + name);
        }
        groups.push_back(group);
    }
    const ts::Json allGui = {{"type", "AllGUI"},
                             {"adManager", "Menu"},
                             {"transitionPanel", "Menu/Transition"},
                             {"selectionGroups", groups}};
    const ts::Json menu = {
        {"name", "Menu"},
        {"components", ts::Json::array({ts::Json{{"type", "ADManager"}}, allGui})},
        {"children", children}};
    const ts::Json doc = {{"objects", ts::Json::array({menu})}};
    std::vector<ts::Object*> roots;
    // Building fills `roots` and returns an error text. The new object then needs
    // activateNewObject and a frame before its handlers are called.
    ASSERT_EQ(ts::SceneBuilder(w.engine(), w.scene()).buildSceneJson(doc, "test", roots), "");
    w.scene().activateNewObject(roots.front());
    w.frames(1);
    AllGUI& gui = *roots.front()->getComponent<AllGUI>();

    // The numbers in the handler names do not match the groups they open, so each pair is written
    // out.
    const std::pair<const char*, int> handlers[] = {{"selectionlevel10", 1},
                                                    {"selectionlevel9", 2},
                                                    {"selectionlevel8", 3},
                                                    {"selectionlevel", 4},
                                                    {"selectionlevel6", 5}};
    for (const auto& [handler, shownGroup] : handlers) {
        // Each handler must show its own three objects and hide the other twelve, whichever group
        // the one before has left open.
        w.call("Menu", "AllGUI", handler);
        for (int g = 1; g <= 5; ++g)
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(w.shown("Menu/G" + std::to_string(g) + std::to_string(i)),
                          g == shownGroup)
                    << handler;
    }

    // The argument is a delay in seconds. The transition shows at once, still covers the screen
    // after 1.9, and is gone after 2.1 with the state at LevelSelect.
    w.call("Menu", "AllGUI", "CallSelectLevelFunc", 2.0f);
    EXPECT_TRUE(w.shown("Menu/Transition"));
    w.seconds(1.9f);
    EXPECT_TRUE(w.shown("Menu/Transition"));
    w.seconds(0.2f);
    EXPECT_FALSE(w.shown("Menu/Transition"));
    EXPECT_EQ(gui.state, GameState::LevelSelect);
}

// --- layouts a player sees, at a small phone, two desktop sizes and a high-density tablet ---

namespace {

// Three aspect ratios, 5:3, 16:9 and 16:10, so a layout that fits one shape by chance is found out
// at another.
constexpr glm::ivec2 kScreens[] = {{800, 480}, {1280, 720}, {1920, 1080}, {2560, 1600}};

// The size goes into the configuration, before the engine exists. The lambda keeps its own copy of
// `screen`, because it runs after this function has returned.
FlowWorld::Adjust ScreenOf(glm::ivec2 screen) {
    return [screen](ts::EngineConfig& c) {
        c.screenWidth = screen.x;
        c.screenHeight = screen.y;
    };
}

std::string SizeName(glm::ivec2 s) {
    return std::to_string(s.x) + " x " + std::to_string(s.y);
}

// Every part of `panel` as drawn stays off the advert banner at the top centre.
void ExpectBannerClear(FlowWorld& w, const ts::Object& panel, const std::string& where) {
    const ts::Rect banner = ts::HouseAdService(w.engine()).bannerRect(ts::BannerPosition::Top);
    for (const ts::Object* part : panel.children()) {
        // An inactive part draws nothing, so it may lie under the banner.
        if (!part->activeSelf())
            continue;
        for (const ts::Rect& r : flow_test::Drawn(ts::Gui::Of(w.engine()), *part))
            EXPECT_FALSE(flow_test::Overlap(r, banner))
                << where << ": " << part->path() << " under the advert banner";
    }
}

} // namespace

// The main menu's pages: each frame, heading and button below or beside the advert banner,
// every caption inside its button.
TEST(AllGUILayout, MenuPagesLeaveTheBannerClearAndFitTheirCaptions) {
    // The calls run in order on a freshly loaded menu. A help page needs two: the first opens the
    // panel, the second picks the group it shows.
    struct Page {
        std::string name;  // the page, as a player would call it
        std::string panel; // the panel it shows
        std::vector<std::pair<std::string, std::string>> calls; // (object, component.operation)
    };
    std::vector<Page> pages = {
        {"map choice", "Canvas/MapSelect", {{"Canvas", "AllGUI.PressedPlayMainMenu"}}},
        {"exit dialog", "Canvas/ExitDialog", {{"Canvas", "AllGUI.PressedExitMainMenu"}}}};
    // In page order, the same order in which the group test above pairs these handlers with groups
    // 1 to 5.
    const char* const helpGroups[] = {"selectionlevel10", "selectionlevel9", "selectionlevel8",
                                      "selectionlevel", "selectionlevel6"};
    for (int k = 1; k <= 5; ++k)
        pages.push_back({"how to play, page " + std::to_string(k),
                         "Canvas/HowToPlay",
                         {{"Canvas/HowToPlay", "PanelSwitch.Show"},
                          {"Canvas", std::string("AllGUI.") + helpGroups[k - 1]}}});
    for (int k = 1; k <= 10; ++k)
        pages.push_back({"missions of map " + std::to_string(k),
                         "Canvas/MapPanel" + std::to_string(k),
                         {{"Canvas", "AllGUI.level" + std::to_string(k)}}});
    // 17 pages at 4 sizes. Each gets a new world, so no panel opened for one page is left over on
    // the next.
    for (const glm::ivec2 screen : kScreens) {
        for (const Page& page : pages) {
            const std::string where = page.name + " at " + SizeName(screen);
            FlowWorld w(ScreenOf(screen));
            w.load(AllGUI::kMainMenuScene);
            for (const auto& [object, call] : page.calls) {
                // Splits at the first dot: "AllGUI.level3" gives the component AllGUI and the
                // operation level3.
                const size_t dot = call.find('.');
                w.call(object, call.substr(0, dot), call.substr(dot + 1));
            }
            w.frames(1);
            const ts::Object* panel = w.find(page.panel);
            ASSERT_NE(panel, nullptr) << where;
            // A hidden panel would draw nothing and pass both checks below without testing
            // anything, so this one ends the test.
            ASSERT_TRUE(panel->activeInHierarchy()) << where;
            ExpectBannerClear(w, *panel, where);
            flow_test::ExpectTextsFit(w, *panel, where);
        }
    }
}

// A mission's briefing card on each map: apart from the HUD's corners, the radar, the touch
// zones and the advert banner, each of the map's three lines inside it, and the aiming cross
// left out until "Go" closes it.
TEST(AllGUILayout, BriefingCardStandsClearOfTheHudOnEveryMap) {
    const char* const maps[] = {"Sea",   "Desert",   "ArabianCity", "Snow",   "DarkOcean",
                                "Sea 1", "Desert 1", "Sea 2",       "Snow 1", "DarkOcean 1"};
    // The HUD parts that the card must not cover, as names below Canvas.
    const char* const corners[] = {"MissionInfo", "HealthBar",   "EnemyCount", "GUI",
                                   "ExitButton",  "PauseButton", "MuteButton"};
    for (const glm::ivec2 screen : kScreens) {
        for (const char* map : maps) {
            const std::string where = std::string(map) + " at " + SizeName(screen);
            FlowWorld w(ScreenOf(screen));
            w.load(map);
            w.frames(1);
            const ts::Object* card = w.find("Canvas/Objective");
            ASSERT_NE(card, nullptr) << where;
            ASSERT_TRUE(card->activeInHierarchy()) << where;
            // The card's whole rectangle is used against the HUD, not just the parts it draws, so
            // its empty margin must stay clear as well.
            const ts::Rect box = ts::UiRect::RectOf(*card);
            ts::Gui& gui = ts::Gui::Of(w.engine());
            for (const char* name : corners)
                for (const ts::Rect& r :
                     flow_test::Drawn(gui, *w.find(std::string("Canvas/") + name)))
                    EXPECT_FALSE(flow_test::Overlap(r, box)) << where << ": over the " << name;
            // The radar is no child of the canvas; its place comes from its own component, as a
            // corner and the side of a square.
            const auto* radar = w.find("Player")->getComponent<RadarSystem>();
            EXPECT_FALSE(flow_test::Overlap(box, {radar->radarPosition.x, radar->radarPosition.y,
                                                  radar->radarSize, radar->radarSize}))
                << where << ": over the radar";
            // Touch zones are round, so they get the circle test: a card corner may enter a zone's
            // square without reaching the circle in it.
            for (const ts::TouchZone& z :
                 w.find("_Touch Controller")->getComponent<ts::TouchControls>()->zones)
                EXPECT_FALSE(flow_test::OverCircle(box, z.screenRect))
                    << where << ": over the " << z.name << " zone";
            EXPECT_FALSE(flow_test::Overlap(
                box, ts::HouseAdService(w.engine()).bannerRect(ts::BannerPosition::Top)))
                << where << ": under the advert banner";
            // Each of the map's lines, not only the first mission's.
            ts::Object* line = w.find("Canvas/Objective/Line");
            auto* text = line->getComponent<ts::Text>();
            for (const std::string& l : card->getComponent<BriefingLine>()->lines) {
                text->text = l;
                flow_test::ExpectTextsFit(w, *card, where + ": \"" + l + "\"");
            }
            auto* indicator = w.find("Player")->getComponent<Indicator>();
            EXPECT_FALSE(indicator->crossDrawn) << where << ": the cross over the card";
            w.call("Canvas/Objective/Go", "Button", "Click");
            // The cross is decided when a frame is drawn, so one has to pass after the click
            // before `crossDrawn` can change.
            w.frames(1);
            EXPECT_FALSE(w.shown("Canvas/Objective")) << where;
            EXPECT_TRUE(indicator->crossDrawn) << where << ": the cross after Go";
        }
    }
}
