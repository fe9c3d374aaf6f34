/*
 * Runs the loading screen from the chosen mission to its scene. start turns
 * GlobalEngine::selectedMission into a scene name, and update then fills the bar, requests that
 * scene once and watches for a load error. An empty sceneToLoad marks a mission without a scene
 * and keeps update idle.
 */
#include "flow/LoadScene.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "flow/AllGUI.h"
#include "flow/GlobalEngine.h"

#include <algorithm>
#include <array>

TS_COMPONENT(LoadScene) {
    t.field("progressBar", &LoadScene::progressBar);
    t.field("mapName", &LoadScene::mapName);
    t.field("showSeconds", &LoadScene::showSeconds);
    t.field("sceneToLoad", &LoadScene::sceneToLoad);
    t.field("elapsed", &LoadScene::elapsed);
    t.field("requested", &LoadScene::requested);
    t.field("loadFailed", &LoadScene::loadFailed);
}

namespace {
// The maps in mission order: missions 3k - 2 to 3k play on map k.
constexpr std::array<const char*, 10> kMaps = {
    "Sea",   "Desert",   "ArabianCity", "Snow",   "DarkOcean",
    "Sea 1", "Desert 1", "Sea 2",       "Snow 1", "DarkOcean 1",
};
} // namespace

std::string LoadScene::SceneForMission(int mission) {
    if (mission < 1 || mission > GlobalEngine::kMissionCount)
        return {};
    // Integer division groups the missions by three: mission 7 gives (7 - 1) / 3 = 2,
    // "ArabianCity".
    return kMaps[(mission - 1) / GlobalEngine::kMissionsPerMap];
}

void LoadScene::start() {
    const int mission = GlobalEngine::selectedMission;
    sceneToLoad = SceneForMission(mission);
    if (sceneToLoad.empty()) {
        ts::Log::Error("LoadScene: mission " + std::to_string(mission) +
                       " has no scene; nothing is loaded");
        return;
    }
    if (mapName)
        mapName->setText(sceneToLoad + "\nMission " + std::to_string(mission));
    if (progressBar)
        progressBar->setFillAmount(0.0f);
}

void LoadScene::update() {
    // Stands before the early return, because requested is already true when a load error shows
    // up; loadFailed keeps the fallback from being requested again each frame.
    if (requested && !loadFailed && !engine().requestedLoadError().empty()) {
        // A broken mission file must not hold the player on the loading screen.
        loadFailed = true;
        ts::Log::Error("LoadScene: the scene '" + sceneToLoad + "' of mission " +
                       std::to_string(GlobalEngine::selectedMission) +
                       " cannot be loaded; back to the main menu");
        engine().requestLoadScene(AllGUI::kMainMenuScene);
    }
    if (sceneToLoad.empty() || requested)
        return;
    elapsed += engine().time().unscaledDeltaTime;
    // With 0.4 seconds, 0.1 elapsed gives 0.25; a showSeconds of zero or less counts as full at
    // once and avoids the division.
    const float progress = showSeconds > 0.0f ? std::min(elapsed / showSeconds, 1.0f) : 1.0f;
    if (progressBar)
        progressBar->setFillAmount(progress);
    if (progress < 1.0f)
        return;
    requested = true;
    engine().requestLoadScene(sceneToLoad);
}
