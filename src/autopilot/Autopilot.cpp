#include "autopilot/Autopilot.h"

#include "engine/Binding.h"
#include "engine/InputRecorder.h"
#include "engine/Log.h"
#include "engine/Memory.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "flow/AllGUI.h"
#include "player/GlobalGameState.h"
#include "ui/TiltEmulation.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

// After the window (90), whose event pump fills Input, and before the recorder (93) and the UI
// (95), so that its tilt and zones are what the game reads and what a recording keeps.
TS_SYSTEM(Autopilot, 92);

namespace {

constexpr double kProgressEvery = 10.0; // game seconds between progress lines
constexpr double kMenuPatience = 60.0;  // run seconds to reach a mission before giving up
constexpr double kReadingSeconds = 1.5; // game seconds a player reads the objective card
constexpr int kZoneCount = 5;

// Resident memory, KiB, once the allocator has given back what it keeps for reuse.
long ResidentKiB() {
    ts::ReleaseFreeMemory();
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool InMissionScene(const ts::Engine& engine) {
    const std::string& name = engine.sceneName();
    return name != AllGUI::kMainMenuScene && name != AllGUI::kLoadingScene;
}

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

Autopilot::Autopilot(ts::Engine& engine)
    : engine_(engine), request_(engine.config().autopilot), mission_(request_.firstMission) {
    pilot_.evade = request_.evade;
}

void Autopilot::beginFrame() {
    if (!request_.enabled || !engine_.scene())
        return;
    switch (phase_) {
    case Phase::Menu:
        startFromMenu();
        break;
    case Phase::ToMission:
        enterMission();
        break;
    case Phase::Flying:
        flyMission();
        break;
    case Phase::Leaving:
        leaveMission();
        break;
    case Phase::Done:
        break;
    }
}

// On the main menu, once its screen controller runs: the briefing's play operation.
void Autopilot::startFromMenu() {
    if (engine_.sceneName() != AllGUI::kMainMenuScene || !AllGUI::instance ||
        AllGUI::instance->state != GameState::MainMenu)
        return;
    call("PressedPlayMissionBriefing", ts::Value{mission_});
    phase_ = Phase::ToMission;
    phaseStart_ = engine_.time().unscaledTime;
}

void Autopilot::enterMission() {
    if (engine_.time().unscaledTime - phaseStart_ > kMenuPatience) {
        finishMission("timed out");
        return;
    }
    if (!InMissionScene(engine_) || !AllGUI::instance ||
        AllGUI::instance->state != GameState::InGame)
        return;
    phase_ = Phase::Flying;
    missionStart_ = engine_.time().time;
    nextProgress_ = kProgressEvery;
    sawPlayer_ = false;
    pilot_ = AutopilotPilot{};
    pilot_.evade = request_.evade;
    Print("autopilot: mission " + std::to_string(mission_) + " on \"" + engine_.sceneName() + "\"");
}

void Autopilot::flyMission() {
    const ts::Object* player = engine_.scene()->find("Player");
    sawPlayer_ = sawPlayer_ || player;
    const GameState state = AllGUI::instance ? AllGUI::instance->state : GameState::MainMenu;
    if (state == GameState::Complete)
        return finishMission("cleared");
    if (state == GameState::Fail)
        return finishMission("failed");
    if (sawPlayer_ && !player)
        return finishMission("destroyed");
    if (missionTime() > request_.seconds)
        return finishMission("timed out");
    if (missionTime() >= nextProgress_) {
        printProgress();
        nextProgress_ += kProgressEvery;
    }
    // The objective card covers the battlefield until its "Go" is pressed, once it is read.
    const ts::Object* card = engine_.scene()->find("Canvas/Objective");
    if (card && card->activeInHierarchy() && missionTime() > kReadingSeconds)
        call("objfuntion", ts::Value{});
    // Between the clear message and the cleared screen nothing is flown.
    if (state == GameState::InGame)
        apply(pilot_.fly(*engine_.scene(), missionTime()));
    else
        apply(PilotInput{});
}

void Autopilot::finishMission(const std::string& outcome) {
    apply(PilotInput{});
    Result r;
    r.mission = mission_;
    r.pass = pass_;
    r.outcome = outcome;
    r.seconds = phase_ == Phase::Flying ? missionTime() : 0.0;
    r.health = GlobalGameState::health;
    r.bullets = GlobalGameState::bullets;
    r.missiles = GlobalGameState::missiles;
    r.guidedMissiles = GlobalGameState::guidedMissiles;
    r.residentKiB = ResidentKiB();
    results_.push_back(r);
    char line[200];
    std::snprintf(line, sizeof line,
                  "autopilot: mission %d %s after %.1f s: health %.0f, ammunition %d bullets, %d "
                  "missiles, %d guided missiles",
                  r.mission, r.outcome.c_str(), r.seconds, r.health, r.bullets, r.missiles,
                  r.guidedMissiles);
    Print(line);
    if (mission_ >= request_.lastMission && pass_ >= request_.passes)
        return finishAll();
    if (mission_ >= request_.lastMission) {
        ++pass_;
        mission_ = request_.firstMission;
    } else {
        ++mission_;
    }
    phase_ = Phase::Leaving;
}

// Back to the main menu by the end panel's own button; the menu then starts the next mission.
void Autopilot::leaveMission() {
    const GameState state = AllGUI::instance ? AllGUI::instance->state : GameState::MainMenu;
    if (engine_.sceneName() == AllGUI::kMainMenuScene) {
        phase_ = Phase::Menu;
        return;
    }
    call(state == GameState::Complete ? "PressedMenuLevelClear" : "PressedMenuLevelFailed",
         ts::Value{});
    phase_ = Phase::Menu;
}

void Autopilot::finishAll() {
    phase_ = Phase::Done;
    bool allCleared = true;
    std::string outcome = "cleared";
    if (results_.size() > 1) {
        Print("pass  mission  outcome     time s  health  bullets  missiles  guided  resident KiB");
        for (const Result& r : results_) {
            char line[160];
            std::snprintf(line, sizeof line, "%4d  %7d  %-10s %7.1f  %6.0f  %7d  %8d  %6d  %12ld",
                          r.pass, r.mission, r.outcome.c_str(), r.seconds, r.health, r.bullets,
                          r.missiles, r.guidedMissiles, r.residentKiB);
            Print(line);
        }
    }
    if (request_.passes > 1)
        printMemoryGrowth();
    for (const Result& r : results_)
        if (r.outcome != "cleared" && allCleared) {
            allCleared = false;
            outcome = r.outcome;
        }
    Print(outcome);
    engine_.quit(allCleared ? 0 : 1);
}

// The first pass loads every map's meshes, textures, height fields and sounds, which stay
// cached; memory that still grows over later passes is what the game fails to give back.
void Autopilot::printMemoryGrowth() const {
    long first = 0;
    for (const Result& r : results_)
        if (r.pass == 1)
            first = r.residentKiB;
    const long last = results_.back().residentKiB;
    const double growth = first > 0 ? 100.0 * static_cast<double>(last - first) / first : 0.0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "resident memory growth: %ld KiB after pass 1, %ld KiB after pass %d: %+.1f %%",
                  first, last, pass_, growth);
    Print(line);
}

void Autopilot::printProgress() const {
    const ts::Scene& scene = *engine_.scene();
    const size_t enemies =
        scene.findAllWithTag("Enemy").size() + scene.findAllWithTag("AirEnemy").size();
    char line[200];
    std::snprintf(line, sizeof line,
                  "autopilot: %5.0f s  health %4.0f  ammunition %d/%d/%d  enemies left %zu",
                  missionTime(), GlobalGameState::health, GlobalGameState::bullets,
                  GlobalGameState::missiles, GlobalGameState::guidedMissiles, enemies);
    Print(line);
}

// The player's own inputs: the accelerometer vector and the touch zones.
void Autopilot::apply(const PilotInput& input) {
    ts::Input& in = engine_.input();
    in.setAcceleration(ts::TiltEmulation::ToAcceleration(input.tilt));
    for (int z = 0; z < kZoneCount; ++z)
        in.setScriptedZone(z, input.zones[static_cast<size_t>(z)]);
}

// An operation of the screen controller on "Canvas", as its button would call it; kept in a
// recording as a "call" line.
void Autopilot::call(const std::string& operation, const ts::Value& argument) {
    ts::Object* canvas = engine_.scene()->find("Canvas");
    if (!canvas) {
        ts::Log::Error("autopilot: no object 'Canvas' in scene '" + engine_.sceneName() + "'");
        return;
    }
    if (ts::InputRecorder* recorder = engine_.system<ts::InputRecorder>()) {
        ts::Json line = {{"do", "call"},
                         {"object", "Canvas"},
                         {"component", "AllGUI"},
                         {"operation", operation}};
        if (!std::holds_alternative<std::monostate>(argument))
            line["argument"] = ts::ValueToJson(argument);
        recorder->note(line, engine_.time().frameCount);
    }
    const std::string error = ts::InvokeOperation(*canvas, "AllGUI", operation, argument);
    if (!error.empty())
        ts::Log::Error("autopilot: " + error);
}

double Autopilot::missionTime() const {
    return engine_.time().time - missionStart_;
}
