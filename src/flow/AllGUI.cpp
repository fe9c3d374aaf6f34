/*
 * Drives the screens of the main menu and of a mission from one component. start() picks the
 * branch by scene name; after that buttons, calls from the game and the back key move `state`,
 * which update() and onBackKey() read to decide what applies. A pause sets the time scale to zero
 * and switches off the indicator, radar, player audio, mission music and touch controls; resuming
 * brings the same set back. GlobalEngine's static members carry the chosen mission and the
 * progress from scene to scene, and the preference store keeps progress and switches between runs.
 */
#include "flow/AllGUI.h"

#include "audio/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/StateDump.h"
#include "engine/TypeRegistry.h"
#include "flow/ADManager.h"
#include "flow/GlobalEngine.h"
#include "flow/SettingsPanel.h"
#include "mission/Indicator.h"
#include "mission/RadarSystem.h"
#include "services/AppServices.h"
#include "ui/TouchControls.h"

using ts::Log;

TS_COMPONENT(AllGUI) {
    t.field("modalPanel", &AllGUI::modalPanel);
    t.field("exitDialog", &AllGUI::exitDialog);
    t.field("hudItem1", &AllGUI::hudItem1);
    t.field("hudItem2", &AllGUI::hudItem2);
    t.field("hudItem3", &AllGUI::hudItem3);
    t.field("hudItem4", &AllGUI::hudItem4);
    t.field("hudItem5", &AllGUI::hudItem5);
    t.field("pausePanel", &AllGUI::pausePanel);
    t.field("pausedLine", &AllGUI::pausedLine);
    t.field("missionClearPanel", &AllGUI::missionClearPanel);
    t.field("missionFailedPanel", &AllGUI::missionFailedPanel);
    t.field("soundOnIcon", &AllGUI::soundOnIcon);
    t.field("soundOffIcon", &AllGUI::soundOffIcon);
    t.field("musicOnIcon", &AllGUI::musicOnIcon);
    t.field("musicOffIcon", &AllGUI::musicOffIcon);
    t.field("menuMusic", &AllGUI::menuMusic);
    t.field("levelLocks", &AllGUI::levelLocks);
    t.field("loadingPanel", &AllGUI::loadingPanel);
    t.field("mapPanels", &AllGUI::mapPanels);
    t.field("mapSelectPanel", &AllGUI::mapSelectPanel);
    t.field("transitionPanel", &AllGUI::transitionPanel);
    t.field("selectionGroups", &AllGUI::selectionGroups);
    // awake() fills audioSources and start() assigns `state`, so values a scene file gives these
    // two do not last.
    t.field("state", &AllGUI::state);
    t.field("audioSources", &AllGUI::audioSources);
    t.field("adManager", &AllGUI::adManager);
    t.field("selectedMap", &AllGUI::selectedMap);

    t.operation("MissionFail", &AllGUI::MissionFail);
    // Registered as a message, so sendMessage() can deliver it too; MissionFail above is an
    // operation only.
    t.message("MissionClear", &AllGUI::MissionClear);
    t.operation("playeroff", &AllGUI::playeroff);
    t.operation("EnableGUIandControl", &AllGUI::EnableGUIandControl);
    t.operation("DisableGUIandControl", &AllGUI::DisableGUIandControl);

    t.operation("PressedPlayMainMenu", &AllGUI::PressedPlayMainMenu);
    t.operation("PressedLevelMainMenu", &AllGUI::PressedLevelMainMenu);
    t.operation("pressedbackMainmenu", &AllGUI::pressedbackMainmenu);
    t.operation("PressedExitMainMenu", &AllGUI::PressedExitMainMenu);
    t.operation("PressedNoExitGame", &AllGUI::PressedNoExitGame);
    t.operation("PressedYesExitGame", &AllGUI::PressedYesExitGame);
    t.operation("PressedBackSelectLevel", &AllGUI::PressedBackSelectLevel);
    t.operation("PressedBackMissionBriefing", &AllGUI::PressedBackMissionBriefing);
    t.operation("PressedBackMissionBriefing1", &AllGUI::PressedBackMissionBriefing1);

    t.operation("pausesetup", &AllGUI::pausesetup);
    t.operation("PressedPause", &AllGUI::PressedPause);
    t.operation("PressedResumePause", &AllGUI::PressedResumePause);
    t.operation("PressedReplayPause", &AllGUI::PressedReplayPause);
    t.operation("PressedMenuPause", &AllGUI::PressedMenuPause);
    t.operation("PressedExit1", &AllGUI::PressedExit1);
    t.operation("PressedYesExitGame1", &AllGUI::PressedYesExitGame1);
    t.operation("PressedNoExitGame1", &AllGUI::PressedNoExitGame1);
    t.operation("objfuntion", &AllGUI::objfuntion);
    t.operation("mission2setup", &AllGUI::mission2setup);
    t.operation("PressedReplayLevelFailed", &AllGUI::PressedReplayLevelFailed);
    t.operation("PressedMenuLevelFailed", &AllGUI::PressedMenuLevelFailed);
    t.operation("PressedNextLevelLevelClear", &AllGUI::PressedNextLevelLevelClear);
    t.operation("PressedReplayLevelClear", &AllGUI::PressedReplayLevelClear);
    t.operation("PressedMenuLevelClear", &AllGUI::PressedMenuLevelClear);

    // The map buttons "level1" to "level10" open map panel k.
    for (int map = 1; map <= 10; ++map)
        t.operation(("level" + std::to_string(map)).c_str(),
                    [map](AllGUI& g) { g.showMapPanel(map); });
    t.operation("backlevelpanel", &AllGUI::backlevelpanel);
    // The selection groups 1 to 5, under the names the menus' buttons use.
    const char* const kGroupOperations[] = {"selectionlevel10", "selectionlevel9",
                                            "selectionlevel8", "selectionlevel", "selectionlevel6"};
    // The place in the array decides the group, not the digits in the name: "selectionlevel" is
    // group 4 and "selectionlevel6" is group 5.
    for (int group = 1; group <= 5; ++group)
        t.operation(kGroupOperations[group - 1],
                    [group](AllGUI& g) { g.showSelectionGroup(group); });
    t.operation("SelectLevel", &AllGUI::SelectLevel);
    t.operation("PressedPlayMissionBriefing", &AllGUI::PressedPlayMissionBriefing);
    t.operation("CallSelectLevelFunc", &AllGUI::CallSelectLevelFunc);

    t.operation("SettingSound", &AllGUI::SettingSound);
    t.operation("SettingMusic", &AllGUI::SettingMusic);
    t.operation("PressedMore", &AllGUI::PressedMore);
    t.operation("PressedRate", &AllGUI::PressedRate);
}

namespace {

// The record is null while no instance is set. Both returns have to be ts::Json, because the
// lambda deduces a single return type. The state is written as its number.
const ts::RecordDumperRegistrar kDumpInstance("AllGUI", [] {
    const AllGUI* gui = AllGUI::instance.get();
    if (!gui)
        return ts::Json(nullptr);
    return ts::Json{{"object", gui->object().path()}, {"state", static_cast<int>(gui->state)}};
});

// An unassigned reference is passed over, so callers can switch panels without checking which ones
// their scene has filled in.
void Show(const ts::Ref<ts::Object>& object, bool shown) {
    if (object)
        object->setActive(shown);
}

// Takes only the players enabled at this moment; one enabled later is absent until the list is
// built again.
std::vector<ts::Ref<ts::AudioPlayer>> ActiveAudioPlayers(const ts::Scene& scene) {
    std::vector<ts::Ref<ts::AudioPlayer>> players;
    for (ts::AudioPlayer* p : scene.findComponents<ts::AudioPlayer>())
        if (p->enabled())
            players.emplace_back(p);
    return players;
}

// Sound counts as on until the player has stored a choice.
int ReadSound(ts::Engine& engine) {
    return engine.prefs().readInt(GlobalEngine::kSoundKey, 1);
}

} // namespace

// --- moments ---

void AllGUI::awake() {
    // Collected here so that start() already has the sources it may have to mute.
    audioSources = ActiveAudioPlayers(scene());
}

// The advert is requested this early so that it can load while the mission runs; MissionFail() and
// MissionClear() show it.
void AllGUI::onEnable() {
    if (!adManager) {
        Log::Error("AllGUI on '" + object().path() + "': adManager not assigned");
        return;
    }
    adManager->requestFullScreenAd();
}

void AllGUI::start() {
    engine().setTargetFrameRate(60);
    // The AllGUI that started last is the one the state dump reports.
    instance = this;
    if (inMainMenu())
        startMainMenu();
    else
        startMission();
}

void AllGUI::startMission() {
    state = GameState::InGame;
    showCrossOverBriefing();
    // The current change is marked as seen before the focus check below. Otherwise the first
    // update() would take an old change for a new one.
    seenFocusChange_ = engine().appFocus().changedFrame;
    if (ReadSound(engine()) == 0)
        muteSources(true);
    // Focus lost while loading, or before this start, is not a change this scene will see.
    const ts::AppFocus& focus = engine().appFocus();
    // A window without focus starts paused whatever the player's pauseOnFocusLoss option says;
    // that option is read only for changes during play.
    if (!focus.focused || focus.background) {
        Log::Info("AllGUI: the mission starts without focus; it starts paused");
        pausesetup();
        PressedPause();
    }
}

void AllGUI::startMainMenu() {
    if (adManager)
        adManager->requestBannerScreenAd();
    state = GameState::MainMenu;
    applySoundSwitch();
    applyMusicSwitch();
    // Has to precede showUnlockedMaps(), which reads maxLevel. With nothing stored yet the player
    // starts at level 1.
    GlobalEngine::maxLevel = engine().prefs().readInt(GlobalEngine::kMaxLevelKey, 1);
    showUnlockedMaps();
}

void AllGUI::applySoundSwitch() {
    // Brings GlobalEngine::soundOn in line with the stored switch. SettingSound() flips that
    // member, so without this step the first press could flip an outdated value.
    GlobalEngine::soundOn = ReadSound(engine()) == 1;
    Show(soundOnIcon, GlobalEngine::soundOn);
    Show(soundOffIcon, !GlobalEngine::soundOn);
    muteSources(!GlobalEngine::soundOn);
}

void AllGUI::applyMusicSwitch() {
    if (engine().prefs().readInt(GlobalEngine::kMusicKey, 1) != 1) {
        GlobalEngine::musicSwitch = false;
        return;
    }
    GlobalEngine::musicSwitch = true;
    Show(musicOffIcon, true);
    Show(musicOnIcon, false);
    Show(menuMusic, false);
    if (menuMusic)
        if (auto* player = menuMusic->getComponent<ts::AudioPlayer>())
            player->pause();
}

void AllGUI::showUnlockedMaps() const {
    const int unlocked = GlobalEngine::UnlockedGroups(GlobalEngine::maxLevel);
    // With no group unlocked the locks stay as the scene set them.
    if (unlocked == 0)
        return;
    // Lock j belongs to group j, counted from 1. With 3 groups unlocked, locks 1 to 3 are hidden
    // and 4 to 9 shown, as far as the list goes.
    for (int j = 1; j <= static_cast<int>(levelLocks.size()) && j <= 9; ++j)
        Show(levelLocks[j - 1], j > unlocked);
}

void AllGUI::update() {
    // The back key is handled first and in every state. If it pauses the mission, the state check
    // below already ends this frame's work.
    if (engine().input().backKeyReleased())
        onBackKey();
    if (state != GameState::InGame)
        return;
    muteWhileSoundOff();
    pauseOnFocusLoss();
}

// Turns the back key into the operation a button would call for the current state: it opens or
// closes the quit dialog in the menu, pauses or resumes a mission, and leaves a failed one.
// Handlers shared with buttons keep both ways in step.
void AllGUI::onBackKey() {
    // The back key goes to the settings panel first, over whichever screen opened it.
    if (SettingsPanel* settings = object().getComponent<SettingsPanel>())
        if (settings->isOpen()) {
            settings->Back();
            return;
        }
    switch (state) {
    case GameState::MainMenu:
        state = GameState::Exit;
        PressedExitMainMenu();
        break;
    case GameState::Exit:
        state = GameState::MainMenu;
        PressedNoExitGame();
        break;
    case GameState::LevelSelect:
        state = GameState::MainMenu;
        break;
    case GameState::InGame:
        // Over the "Leave the mission?" dialog the back key answers "No": pausing and resuming
        // here would start the world behind the dialog.
        if (exitDialogOpen()) {
            PressedNoExitGame1();
            break;
        }
        state = GameState::Pause;
        PressedPause();
        // No panel comes up: the line says why the world stopped.
        Show(pausedLine, true);
        break;
    case GameState::Pause:
        if (exitDialogOpen())
            break; // answer the dialog first; resuming here would start the world behind it
        state = GameState::InGame;
        PressedResumePause();
        break;
    case GameState::Fail:
        state = GameState::MainMenu;
        PressedMenuLevelFailed();
        break;
    case GameState::MissionBriefing:
        state = GameState::LevelSelect;
        break;
    default: // Complete, SequenceScreen, PreState: the back key does nothing
        break;
    }
}

void AllGUI::muteWhileSoundOff() {
    if (ReadSound(engine()) != 0)
        return;
    // Collected again on each frame with the sound off, so that sources enabled since the last
    // frame are muted too. Nothing is unmuted here; SettingSound() and applySoundSwitch() do that.
    audioSources = ActiveAudioPlayers(scene());
    muteSources(true);
}

// Asks for activeInHierarchy() because a panel that is active itself but sits under an inactive
// parent is not on screen.
bool AllGUI::briefingShown() const {
    return !inMainMenu() && modalPanel && modalPanel->activeInHierarchy();
}

// The main menu uses the same `exitDialog` field for its quit question. Leaving that scene out
// means true stands only for the dialog inside a mission.
bool AllGUI::exitDialogOpen() const {
    return !inMainMenu() && exitDialog && exitDialog->activeInHierarchy();
}

void AllGUI::pauseOnFocusLoss() {
    const ts::AppFocus& focus = engine().appFocus();
    // changedFrame serves as a change marker: a value that differs from the remembered one means
    // the focus changed since the last look. A change during a pause is examined on the first
    // in-game frame afterwards, against the focus as it is then.
    if (focus.changedFrame == seenFocusChange_)
        return;
    // Remembered before the checks below, so a loss that they decide to ignore is not taken up
    // again on the next frame.
    seenFocusChange_ = focus.changedFrame;
    // Regained focus does not resume the mission; the player does that from the pause panel or
    // with the back key.
    if (focus.focused && !focus.background)
        return;
    if (exitDialogOpen())
        return; // the world is frozen behind the dialog already
    // The player may keep the mission running in the background (the audio still goes quiet).
    if (!PlayerOptions::Load(engine().prefs()).pauseOnFocusLoss)
        return;
    Log::Info("AllGUI: the game lost focus; the mission pauses");
    pausesetup();
    PressedPause();
}

// --- called by the game ---

void AllGUI::MissionFail() {
    showInterstitial();
    // PreState ends the in-game part of update() and makes the back key do nothing, so the
    // finished mission cannot be paused while its panel comes up.
    state = GameState::PreState;
    startSequence(Fail());
    DisableGUIandControl();
}

ts::Sequence AllGUI::Fail() {
    Show(missionFailedPanel, true);
    // The panel is up at once: the radar would stay bright over it until the cross goes.
    if (ts::Object* player = scene().find("Player"))
        if (auto* radar = player->getComponent<RadarSystem>())
            radar->visible = false;
    // During these five seconds the state stays PreState unless a button changes it. Fail, set at
    // the end, lets the back key leave for the main menu.
    co_await ts::WaitSeconds{5.0f};
    Show(missionFailedPanel, true);
    setIndicatorEnabled(false, "Fail");
    state = GameState::Fail;
}

void AllGUI::MissionClear() {
    showInterstitial();
    state = GameState::PreState;
    DisableGUIandControl();
    // Stored at once: the cleared panel's buttons may leave the scene before the sequence's
    // wait is over, and a cleared mission must never stay locked.
    storeClearedProgress();
    startSequence(Clear());
}

void AllGUI::storeClearedProgress() {
    GlobalEngine::maxLevel =
        GlobalEngine::ProgressAfterClear(GlobalEngine::selectedMission, GlobalEngine::maxLevel);
    // The static member serves this run, the stored value the next one: startMainMenu() reads it
    // back.
    engine().prefs().writeInt(GlobalEngine::kMaxLevelKey, GlobalEngine::maxLevel);
    // Written to disk by now: the line tells a watcher (the kill test) what must survive.
    ts::Log::Info("progress saved: " + std::string(GlobalEngine::kMaxLevelKey) + " " +
                  std::to_string(GlobalEngine::maxLevel));
}

ts::Sequence AllGUI::Clear() {
    Show(missionClearPanel, true);
    for (const ObjectRef* hud : {&hudItem4, &hudItem3, &hudItem2, &hudItem1, &hudItem5})
        Show(*hud, false);
    // The HUD items go at once, while the indicator, radar and player audio follow a second later.
    // The back key does nothing before or after, since neither PreState nor Complete reacts to it.
    co_await ts::WaitSeconds{1.0f};
    setIndicatorEnabled(false, "Clear");
    if (ts::AudioPlayer* player = playerAudio("Clear"))
        player->pause();
    state = GameState::Complete;
}

void AllGUI::playeroff() {}

void AllGUI::EnableGUIandControl() {
    setTouchControlEnabled(true, "EnableGUIandControl");
}

void AllGUI::DisableGUIandControl() {
    setTouchControlEnabled(false, "DisableGUIandControl");
}

// --- main menu ---

void AllGUI::PressedPlayMainMenu() {
    Show(mapSelectPanel, true);
    // The back key has no effect in SequenceScreen; PressedLevelMainMenu() closes the map
    // selection and returns to MainMenu.
    state = GameState::SequenceScreen;
}

void AllGUI::PressedLevelMainMenu() {
    Show(mapSelectPanel, false);
    state = GameState::MainMenu;
}

void AllGUI::pressedbackMainmenu() {
    Show(mapSelectPanel, false);
    Show(loadingPanel, true);
    leaveTo(kMainMenuScene);
}

void AllGUI::PressedExitMainMenu() {
    // Set here as well as in onBackKey(), because a button can open the dialog without passing
    // through there.
    state = GameState::Exit;
    Show(exitDialog, true);
}

void AllGUI::PressedNoExitGame() {
    state = GameState::MainMenu;
    Show(exitDialog, false);
}

void AllGUI::PressedYesExitGame() {
    engine().quit();
}

void AllGUI::PressedBackSelectLevel() {
    state = GameState::MainMenu;
}

void AllGUI::PressedBackMissionBriefing(std::string) {}

void AllGUI::PressedBackMissionBriefing1() {}

// --- mission ---

void AllGUI::pausesetup() {
    // Changes only what is on screen. PressedPause() stops the world, so a pause with its panel
    // takes both calls, as in pauseOnFocusLoss().
    Show(hudItem5, false);
    Show(pausePanel, true);
    for (const ObjectRef* hud : {&hudItem4, &hudItem3, &hudItem2, &hudItem1})
        Show(*hud, false);
}

void AllGUI::PressedPause() {
    setIndicatorEnabled(false, "PressedPause");
    if (ts::AudioPlayer* player = playerAudio("PressedPause"))
        player->pause();
    if (ts::AudioPlayer* music = missionMusic())
        music->pause();
    setTouchControlEnabled(false, "PressedPause");
    // The state is written to the AllGUI on the object named "Canvas", looked up by name, and not
    // directly to this component. If the lookup fails, the state stays as it was.
    if (ts::Object* canvas = named("Canvas", "PressedPause"))
        if (auto* gui = canvas->getComponent<AllGUI>())
            gui->state = GameState::Pause;
    // The steps above skip themselves when their object is missing, so time stops in any case.
    engine().setTimeScale(0.0f);
}

void AllGUI::PressedResumePause() {
    // Undoes pausesetup() and PressedPause() together and also clears the line shown by
    // onBackKey(), so one call ends a pause with or without the panel.
    for (const ObjectRef* hud : {&hudItem5, &hudItem4, &hudItem3})
        Show(*hud, true);
    Show(pausePanel, false);
    Show(pausedLine, false);
    Show(hudItem2, true);
    Show(hudItem1, true);
    setIndicatorEnabled(true, "PressedResumePause");
    if (ts::AudioPlayer* player = playerAudio("PressedResumePause"))
        player->play();
    if (ts::AudioPlayer* music = missionMusic())
        music->unPause();
    EnableGUIandControl();
    state = GameState::InGame;
    engine().setTimeScale(1.0f);
}

void AllGUI::PressedReplayPause() {
    Show(pausePanel, false);
    // Loading the current scene again restarts the mission; leaveTo() also lifts the zero time
    // scale of the pause.
    leaveTo(engine().sceneName());
    state = GameState::InGame;
}

void AllGUI::PressedMenuPause() {
    Show(pausePanel, false);
    leaveTo(kMainMenuScene);
    state = GameState::MainMenu;
}

void AllGUI::PressedExit1() {
    // Stops the same things as PressedPause() but leaves `state` alone. PressedNoExitGame1()
    // relies on that: Pause means the dialog was opened over a paused mission, which must stay
    // paused when the answer is "No".
    setIndicatorEnabled(false, "PressedExit1");
    if (ts::AudioPlayer* player = playerAudio("PressedExit1"))
        player->pause();
    if (ts::AudioPlayer* music = missionMusic())
        music->pause();
    setTouchControlEnabled(false, "PressedExit1");
    // The main menu keeps its clock running.
    if (!inMainMenu())
        engine().setTimeScale(0.0f);
}

void AllGUI::PressedYesExitGame1() {
    leaveTo(kMainMenuScene);
}

void AllGUI::PressedNoExitGame1() {
    Show(exitDialog, false);
    if (state == GameState::Pause)
        return; // resuming is the pause panel's job
    EnableGUIandControl();
    setIndicatorEnabled(true, "PressedNoExitGame1");
    if (ts::AudioPlayer* player = playerAudio("PressedNoExitGame1"))
        player->play();
    if (ts::AudioPlayer* music = missionMusic())
        music->unPause();
    engine().setTimeScale(1.0f);
}

void AllGUI::objfuntion() {
    Show(modalPanel, false);
    // Has to follow the hiding of the panel: crossDrawn is worked out from whether the briefing is
    // still on screen, so the reverse order would leave the cross undrawn.
    showCrossOverBriefing();
    engine().setTimeScale(1.0f);
}

void AllGUI::mission2setup() {
    // Index 1 is the panel that showMapPanel(2) opens.
    if (mapPanels.size() >= 2)
        Show(mapPanels[1], false);
}

void AllGUI::PressedReplayLevelFailed() {
    Show(missionFailedPanel, false);
    leaveTo(engine().sceneName());
    state = GameState::InGame;
}

void AllGUI::PressedMenuLevelFailed() {
    Show(missionFailedPanel, false);
    leaveTo(kMainMenuScene);
    state = GameState::MainMenu;
}

void AllGUI::PressedNextLevelLevelClear() {
    Show(missionClearPanel, false);
    if (mapPanels.size() >= 2)
        Show(mapPanels[1], true);
    state = GameState::InGame;
}

void AllGUI::PressedReplayLevelClear() {
    Show(missionClearPanel, false);
    leaveTo(engine().sceneName());
    state = GameState::InGame;
}

void AllGUI::PressedMenuLevelClear() {
    Show(missionClearPanel, false);
    leaveTo(kMainMenuScene);
    state = GameState::MainMenu;
}

// --- level selection ---

void AllGUI::showMapPanel(int map) const {
    // Maps count from 1 and the list from 0, so map 3 opens mapPanels[2]. A number outside the
    // list closes the selection panel and opens nothing.
    Show(mapSelectPanel, false);
    if (map >= 1 && map <= static_cast<int>(mapPanels.size()))
        Show(mapPanels[map - 1], true);
}

void AllGUI::backlevelpanel() {
    Show(mapSelectPanel, true);
    // Hides every panel the buttons "level1" to "level10" can open, since no record is kept of
    // which one is up.
    for (size_t k = 0; k < mapPanels.size() && k < 10; ++k)
        Show(mapPanels[k], false);
}

void AllGUI::showSelectionGroup(int group) const {
    // Each group is visited, not just the chosen one, so that the others get hidden. An object
    // listed in two groups ends up as the later group decides.
    for (int g = 1; g <= static_cast<int>(selectionGroups.size()) && g <= 5; ++g)
        for (const ObjectRef& member : selectionGroups[g - 1])
            Show(member, g == group);
}

// Compares whole names, case included: "Desert" is 2 but "Desert 1" is 6. Several maps share
// number 6, so the number does not lead back to one name. Zero stands for an unknown name.
int AllGUI::MapNumberOf(const std::string& name) {
    static const std::pair<const char*, int> kMaps[] = {
        {"Sea", 1},   {"Desert", 2},   {"ArabianCity", 3}, {"Snow", 4},   {"DarkOcean", 5},
        {"Sea 1", 6}, {"Desert 1", 6}, {"Sea 2", 6},       {"Snow 1", 6}, {"DarkOcean 1", 6},
    };
    for (const auto& [map, number] : kMaps)
        if (name == map)
            return number;
    return 0;
}

void AllGUI::SelectLevel(std::string mapButton) {
    // Bindings name the button by its path; its name is the last part.
    const size_t slash = mapButton.rfind('/');
    // "Menu/Maps/Snow" becomes "Snow"; a string without a slash is already the name.
    const std::string name = slash == std::string::npos ? mapButton : mapButton.substr(slash + 1);
    // An unknown name keeps the earlier selection, and the check below then runs on that one.
    if (const int map = MapNumberOf(name); map != 0)
        selectedMap = map;
    // With maxLevel 3, choosing "Snow" (4) still changes selectedMap, but the state does not move
    // on to the briefing.
    if (selectedMap <= GlobalEngine::maxLevel)
        state = GameState::MissionBriefing;
}

void AllGUI::PressedPlayMissionBriefing(int mission) {
    // Kept in GlobalEngine because this component's scene is about to be left.
    // storeClearedProgress() reads it when the mission is cleared.
    GlobalEngine::selectedMission = mission;
    leaveTo(kLoadingScene);
    state = GameState::InGame;
}

// Being a Sequence, it is started on the component by the registry when a button calls it. C++
// code has to hand it to startSequence(), as MissionFail() does with Fail().
ts::Sequence AllGUI::CallSelectLevelFunc(float seconds) {
    Show(transitionPanel, true);
    co_await ts::WaitSeconds{seconds};
    Show(transitionPanel, false);
    state = GameState::LevelSelect;
}

// --- sound and music ---

void AllGUI::SettingSound() {
    GlobalEngine::soundOn = !GlobalEngine::soundOn;
    const bool on = GlobalEngine::soundOn;
    // muteWhileSoundOff() goes by the stored value and not by soundOn, so without this write a
    // mission would keep acting on the old choice.
    engine().prefs().writeInt(GlobalEngine::kSoundKey, on ? 1 : 0);
    Show(soundOnIcon, on);
    Show(soundOffIcon, !on);
    // Reaches the sources in the list last collected, in awake() or by muteWhileSoundOff().
    muteSources(!on);
}

void AllGUI::SettingMusic() {
    GlobalEngine::musicSwitch = !GlobalEngine::musicSwitch;
    // Only the choice is recorded here; applyMusicSwitch() reads it when the main menu starts.
    engine().prefs().writeInt(GlobalEngine::kMusicKey, GlobalEngine::musicSwitch ? 1 : 0);
}

// --- store links ---

void AllGUI::PressedMore() {
    ts::AppServices::Of(engine()).openUrl("");
}

void AllGUI::PressedRate() {
    ts::AppServices::Of(engine()).openUrl("");
}

// --- helpers ---

void AllGUI::muteSources(bool muted) const {
    for (const auto& player : audioSources)
        if (player)
            player->setMute(muted);
}

void AllGUI::showInterstitial() const {
    // A missing manager is logged and the end of the mission goes on without an advert.
    if (!adManager) {
        Log::Error("AllGUI on '" + object().path() + "': adManager not assigned");
        return;
    }
    adManager->showFullScreenAd();
}

void AllGUI::leaveTo(const std::string& sceneName) const {
    // A pause or the exit dialog leaves the time scale at 0. It is restored here, so each caller
    // hands over a running clock without having to remember it.
    engine().setTimeScale(1.0f);
    engine().requestLoadScene(sceneName);
}

bool AllGUI::inMainMenu() const {
    return engine().sceneName() == kMainMenuScene;
}

// Searches the scene on each call and keeps no pointer. `step` is only the caller's name for the
// warning; on null the caller skips its own step and carries on.
ts::Object* AllGUI::named(const char* name, const char* step) const {
    ts::Object* found = scene().find(name);
    if (!found)
        Log::Warning(std::string("AllGUI.") + step + ": no object '" + name + "'; step skipped");
    return found;
}

// Sets crossDrawn and not the indicator's enabled switch, so the briefing and a pause do not
// overwrite each other's setting.
void AllGUI::showCrossOverBriefing() const {
    if (ts::Object* player = scene().find("Player"))
        if (auto* indicator = player->getComponent<Indicator>())
            indicator->crossDrawn = !briefingShown();
}

void AllGUI::setIndicatorEnabled(bool enabled, const char* step) const {
    ts::Object* player = named("Player", step);
    if (!player)
        return;
    // A missing Indicator is only logged, and the radar below is still switched.
    if (auto* indicator = player->getComponent<Indicator>())
        indicator->setEnabled(enabled);
    else
        Log::Warning(std::string("AllGUI.") + step + ": 'Player' has no Indicator; step skipped");
    // The radar draws over every panel, bright over their dimmed backdrop: it goes with the
    // cross.
    if (auto* radar = player->getComponent<RadarSystem>())
        radar->visible = enabled;
}

// Null means either no "Player" or no audio player on it, and the warning tells which. Callers
// have to test the result.
ts::AudioPlayer* AllGUI::playerAudio(const char* step) const {
    ts::Object* player = named("Player", step);
    if (!player)
        return nullptr;
    auto* audio = player->getComponent<ts::AudioPlayer>();
    if (!audio)
        Log::Warning(std::string("AllGUI.") + step +
                     ": 'Player' has no audio player; step skipped");
    return audio;
}

// Logs nothing, unlike playerAudio(): a scene without a "Music Audio" object simply has no music
// to pause or continue.
ts::AudioPlayer* AllGUI::missionMusic() const {
    ts::Object* music = scene().find("Music Audio");
    return music ? music->getComponent<ts::AudioPlayer>() : nullptr;
}

void AllGUI::setTouchControlEnabled(bool enabled, const char* step) const {
    ts::Object* controller = named("_Touch Controller", step);
    if (!controller)
        return;
    // Only the component is switched; the controller object itself stays as it is.
    if (auto* touch = controller->getComponent<ts::TouchControls>())
        touch->setEnabled(enabled);
    else
        Log::Warning(std::string("AllGUI.") + step +
                     ": '_Touch Controller' has no touch controls; step skipped");
}
