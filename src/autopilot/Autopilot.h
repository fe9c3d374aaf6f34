#pragma once
// The autopilot (`tiltstrike --autopilot --mission N`): plays missions through the same inputs a
// person has, so that every change can show each mission is still winnable.
//
// It starts each mission from the main menu's own path (the briefing's play operation, then
// "Loading"), flies it with AutopilotPilot by writing the accelerometer vector and holding touch
// zones, prints a progress line every 10 s of game time and, at the end, a summary and one of
// "cleared", "failed", "destroyed" or "timed out"; the program then exits with 0 only when
// every mission asked for was cleared. With a range of missions it goes back to the main menu
// after each one and starts the next, then prints a table with the resident memory after
// missions 1, 10, 20 and 30. With `--mission-passes N` the range is played N times over; the
// last line before the outcome then compares the resident memory after the last mission of
// the first pass (every map's assets loaded once) with that after the last pass.

#include "autopilot/AutopilotPilot.h"
#include "engine/Engine.h"
#include "engine/Value.h"

#include <string>
#include <vector>

class Autopilot : public ts::EngineSystem {
public:
    explicit Autopilot(ts::Engine& engine);

    // Before the UI reads this frame's input: the menu path, the flight and the outcome.
    void beginFrame() override;

    // How one mission ended.
    struct Result {
        int mission = 0;
        int pass = 1;         // 1 for the first time through the range
        std::string outcome;  // "cleared", "failed", "destroyed" or "timed out"
        double seconds = 0.0; // game time from the first in-mission frame
        float health = 0.0f;
        int bullets = 0, missiles = 0, guidedMissiles = 0;
        long residentKiB = 0; // resident memory when it ended
    };
    const std::vector<Result>& results() const { return results_; }

private:
    enum class Phase { Menu, ToMission, Flying, Leaving, Done };

    void startFromMenu();
    void enterMission();
    void flyMission();
    void finishMission(const std::string& outcome);
    void leaveMission();
    void finishAll();
    void printMemoryGrowth() const;
    void printProgress() const;
    void apply(const PilotInput& input);
    void call(const std::string& operation, const ts::Value& argument);
    double missionTime() const;

    ts::Engine& engine_;
    ts::AutopilotRequest request_;
    Phase phase_ = Phase::Menu;
    int mission_ = 1;
    int pass_ = 1;
    double missionStart_ = 0.0; // game time of the mission's first frame in flight
    double nextProgress_ = 0.0; // mission time of the next progress line
    double phaseStart_ = 0.0;   // run time the current phase began
    bool sawPlayer_ = false;
    AutopilotPilot pilot_;
    std::vector<Result> results_;
};
