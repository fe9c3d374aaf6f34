#pragma once
// The screen controller: one in the main menu and one on "Canvas" in every mission scene.
// At start it looks at the loaded scene's name and sets up the main menu or enters the
// mission. It owns the screen state (which decides what the back key does), the menu and
// mission panels switched by its button handlers, pause and resume, the two ends of a mission
// with their timed sequences, the unlocked-map display and the sound and music switches.
//
// Sections: screen state · configuration · moments · called by the game · main menu ·
// mission · level selection · sound and music · store links.
//
// Handlers that name a scene object ("Player", "_Touch Controller", "Canvas") look it up when
// they run; one that is gone skips that step with a log line. "Music Audio" is optional.
// A paused mission stands still: pausing sets the time scale to 0, resuming and every load
// that leaves the mission set it back to 1.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

#include <string>
#include <vector>

class ADManager;
class Indicator;
namespace ts {
class AudioPlayer;
class Object;
class TouchControls;
} // namespace ts

// --- screen state ---
enum class GameState {
    MainMenu = 0,        // main menu shown
    Exit = 1,            // exit confirmation open in the main menu
    LevelSelect = 2,     // level selection
    InGame = 3,          // a mission is being played
    Pause = 4,           // mission paused
    Fail = 5,            // mission-failed screen
    Complete = 6,        // mission-cleared screen
    SequenceScreen = 7,  // map selection opened from the main menu
    MissionBriefing = 8, // briefing of a chosen map
    PreState = 9,        // a mission has ended and its end sequence runs
};
constexpr GameState EnumLast(GameState) {
    return GameState::PreState;
}

class AllGUI : public ts::Component {
public:
    using ObjectRef = ts::Ref<ts::Object>;

    // --- configuration: panels set in the scene (a scene fills the ones it uses) ---
    ObjectRef modalPanel;                                       // hidden by objfuntion
    ObjectRef exitDialog;                                       // exit confirmation
    ObjectRef hudItem1, hudItem2, hudItem3, hudItem4, hudItem5; // mission HUD parts
    ObjectRef pausePanel;
    ObjectRef pausedLine; // the "Paused" line shown while the back key holds the mission
    ObjectRef missionClearPanel;
    ObjectRef missionFailedPanel;
    ObjectRef soundOnIcon, soundOffIcon; // sound switch indicators
    ObjectRef musicOnIcon, musicOffIcon; // music switch indicators
    ObjectRef menuMusic;                 // object whose audio player plays the menu music
    std::vector<ObjectRef> levelLocks;   // lock overlays 1 to 9 (index 0 is overlay 1)
    ObjectRef loadingPanel;              // shown while the main menu is reloaded
    // Map panels 1 to 10 of the main menu (index 0 is map 1); in a mission scene entry 2 is
    // the follow-up content of PressedNextLevelLevelClear.
    std::vector<ObjectRef> mapPanels;
    ObjectRef mapSelectPanel;
    ObjectRef transitionPanel;                           // level-select transition
    std::vector<std::vector<ObjectRef>> selectionGroups; // five groups of three
    ts::Ref<ADManager> adManager;                        // the advert companion (required)

    // --- state ---
    GameState state = GameState::MainMenu;              // set at start
    std::vector<ts::Ref<ts::AudioPlayer>> audioSources; // active audio players, from wake
    int selectedMap = 0;                                // map number last passed to SelectLevel

    // The AllGUI that started last (empty once its scene is gone).
    static inline ts::Ref<AllGUI> instance;

    static constexpr const char* kMainMenuScene = "main menu";
    static constexpr const char* kLoadingScene = "Loading";

    // --- moments ---
    // Collects the scene's active audio players.
    void awake() override;
    // Starts loading a full-screen advert.
    void onEnable() override;
    // Sets up the main menu, or enters the mission.
    void start() override;
    // The back key (it shuts an open settings panel first); while InGame the sound-off muting
    // and the pause on focus loss.
    void update() override;

    // --- queries ---
    // The mission's briefing card is up: the aiming cross and the lock markers keep off it.
    bool briefingShown() const;

    // --- called by the game ---
    // Ends the mission as failed: advert, PreState, the Fail sequence, touch control off.
    void MissionFail();
    // Ends the mission as cleared (the message "MissionClear"): advert, PreState, touch
    // control off, the raised progress stored, the Clear sequence.
    void MissionClear();
    // The helicopter was destroyed: nothing to do here.
    void playeroff();
    // Enables the touch-control layer's controller on "_Touch Controller".
    void EnableGUIandControl();
    // Disables it.
    void DisableGUIandControl();

    // --- main menu ---
    // Shows the map selection; SequenceScreen.
    void PressedPlayMainMenu();
    // Hides the map selection; MainMenu.
    void PressedLevelMainMenu();
    // Hides the map selection, shows the loading panel and reloads the main menu.
    void pressedbackMainmenu();
    // Exit; shows the exit dialog.
    void PressedExitMainMenu();
    // MainMenu; hides the exit dialog.
    void PressedNoExitGame();
    // Quits the application.
    void PressedYesExitGame();
    // MainMenu.
    void PressedBackSelectLevel();
    // Bound in briefings; does nothing.
    void PressedBackMissionBriefing(std::string mapButton);
    // Bound in briefings; does nothing.
    void PressedBackMissionBriefing1();

    // --- mission ---
    // Hides the HUD and shows the pause panel (the pause button runs it before PressedPause).
    void pausesetup();
    // Pauses: aiming cross, the player's and the mission's music, touch control; Pause; the
    // world stops (time scale 0).
    void PressedPause();
    // Resumes: HUD, aiming cross, audio, touch control; InGame; time scale 1.
    void PressedResumePause();
    // Reloads the current scene.
    void PressedReplayPause();
    // Goes back to the main menu.
    void PressedMenuPause();
    // Opens the mission's exit dialog: takes away what PressedPause takes; the world stops.
    void PressedExit1();
    // Leaves the mission for the main menu.
    void PressedYesExitGame1();
    // Closes the mission's exit dialog and brings back what PressedExit1 took away; over a
    // paused mission it only closes the dialog, and the mission stays paused.
    void PressedNoExitGame1();
    // Hides the modal panel; time scale 1.
    void objfuntion();
    // Hides mapPanels entry 2.
    void mission2setup();
    // Failed panel: replay or menu.
    void PressedReplayLevelFailed();
    void PressedMenuLevelFailed();
    // Cleared panel: the follow-up content (mapPanels entry 2), replay or menu.
    void PressedNextLevelLevelClear();
    void PressedReplayLevelClear();
    void PressedMenuLevelClear();

    // --- level selection ---
    // Hides the map selection and shows map panel `map` (1 to 10): the operations "level1" to
    // "level10".
    void showMapPanel(int map) const;
    // Shows the map selection and hides every map panel.
    void backlevelpanel();
    // Shows selection group `group` (1 to 5) and hides the others: the operations
    // "selectionlevel10", "selectionlevel9", "selectionlevel8", "selectionlevel" and
    // "selectionlevel6", in this order.
    void showSelectionGroup(int group) const;
    // Map selection check for the map button named (or at the path) `mapButton`.
    void SelectLevel(std::string mapButton);
    // Records the mission and loads "Loading"; InGame.
    void PressedPlayMissionBriefing(int mission);
    // Shows the transition panel for `seconds` of game time, then LevelSelect.
    ts::Sequence CallSelectLevelFunc(float seconds);

    // --- sound and music ---
    // Toggles the sound switch, stores it, switches its icons and (un)mutes audioSources.
    void SettingSound();
    // Toggles the music switch and stores it.
    void SettingMusic();

    // --- store links ---
    // Hand the empty address to the address opener (the scenes bind soundsystem's links).
    void PressedMore();
    void PressedRate();

    // The map number SelectLevel gives a map button's name (0 for names it does not know).
    static int MapNumberOf(const std::string& name);

private:
    ts::Sequence Fail();
    ts::Sequence Clear();
    void startMainMenu();
    void startMission();
    void applySoundSwitch();
    void applyMusicSwitch();
    void showUnlockedMaps() const;
    void onBackKey();
    void muteWhileSoundOff();
    void pauseOnFocusLoss();
    // Raises "MaxLevel" for the mission just cleared and stores it.
    void storeClearedProgress();
    // The mission's "Leave the mission?" dialog is up (the world is frozen behind it).
    bool exitDialogOpen() const;
    // The aiming cross drawn unless the briefing card is up (a mission without one has none).
    void showCrossOverBriefing() const;
    void muteSources(bool muted) const;
    void showInterstitial() const;
    // Loads a scene after this frame; the world runs again first.
    void leaveTo(const std::string& sceneName) const;
    bool inMainMenu() const;

    // Scene objects by name, looked up now; `step` names the handler for the log line.
    ts::Object* named(const char* name, const char* step) const;
    // The aiming cross and the radar: off under the pause, exit and end panels.
    void setIndicatorEnabled(bool enabled, const char* step) const;
    ts::AudioPlayer* playerAudio(const char* step) const;
    ts::AudioPlayer* missionMusic() const;
    void setTouchControlEnabled(bool enabled, const char* step) const;

    long seenFocusChange_ = -1; // AppFocus::changedFrame already acted on
};
