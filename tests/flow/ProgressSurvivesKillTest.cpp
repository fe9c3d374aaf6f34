// Progress survives the game being killed at any moment: the game clears missions one after
// another while the test kills it with SIGKILL at random moments and starts it again. After
// each kill the store opens as it is (nothing moved aside, no error) and "MaxLevel" is never
// lower than the last clear the game reported saved, nor than what an earlier round left.
// TS_KILL_ROUNDS sets the number of rounds (make soak runs 200).

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/CoreTestKit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kMissions = 10; // cleared one after another in each run
constexpr int kFramesPerMission = 160;

// Plays missions 1 to kMissions from the main menu, each cleared at once and left for the menu.
std::string ClearingScript() {
    std::string script;
    const auto call = [&](int frame, const std::string& operation, int argument) {
        script += R"({"frame": )" + std::to_string(frame) +
                  R"(, "do": "call", "object": "Canvas", "component": "AllGUI", "operation": ")" +
                  operation + "\"" +
                  (argument ? R"(, "argument": )" + std::to_string(argument) : std::string()) +
                  "}\n";
    };
    for (int m = 1; m <= kMissions; ++m) {
        const int base = 3 + kFramesPerMission * (m - 1);
        call(base, "PressedPlayMissionBriefing", m);
        call(base + 37, "MissionClear", 0);
        call(base + 117, "PressedMenuLevelClear", 0);
    }
    return script;
}

// Starts the game on the store, kills it with SIGKILL after `delay` (unless it ended first;
// no delay: lets it end) and returns its output.
std::string RunAndKill(const std::string& home, const std::string& store,
                       std::optional<std::chrono::microseconds> delay) {
    const std::string out = home + "/run.log";
    const std::string script = home + "/clear.jsonl";
    const std::string frames = std::to_string(kFramesPerMission * kMissions + 10);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        execl(TS_BINARY, TS_BINARY, "--headless", "--offline", "--frames", frames.c_str(),
              "--prefs", store.c_str(), "--input", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The kill must land at a moment the game does not choose, so this waits real time.
    if (delay) {
        std::this_thread::sleep_for(*delay);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return ts::test::ReadFile(out);
}

// The highest "MaxLevel" the run reported saved, or 0.
int LastSaved(const std::string& output) {
    static const std::regex saved("progress saved: MaxLevel ([0-9]+)");
    int last = 0;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), saved);
         it != std::sregex_iterator(); ++it)
        last = std::max(last, std::stoi((*it)[1]));
    return last;
}

TEST(ProgressSurvivesKill, MaxLevelNeverFallsBehindTheLastSavedClear) {
    const char* rounds = std::getenv("TS_KILL_ROUNDS");
    const int count = rounds ? std::atoi(rounds) : 3;
    const std::string home = ts::test::TempDir();
    const std::string store = home + "/prefs.db";
    ts::test::WriteFile(home + "/clear.jsonl", ClearingScript());
    std::mt19937 random(18);
    // A whole run takes well under a second here; kills land anywhere in it, or after it.
    std::uniform_int_distribution<int> delayUs(0, 900000);
    int before = 0;
    int savedSomewhere = 0;
    for (int round = 0; round < count; ++round) {
        const std::string output =
            RunAndKill(home, store, std::chrono::microseconds(delayUs(random)));
        const int saved = LastSaved(output);
        savedSomewhere = std::max(savedSomewhere, saved);
        ts::Log::Clear();
        int stored = 0;
        {
            ts::Prefs prefs(store);
            stored = prefs.readInt("MaxLevel", 0);
        }
        EXPECT_GE(stored, saved) << "round " << round << ": a saved clear was lost";
        EXPECT_GE(stored, before) << "round " << round << ": progress went back";
        for (const ts::LogLine& l : ts::Log::Lines())
            EXPECT_NE(l.level, ts::LogLevel::Error) << "round " << round << ": " << l.text;
        for (const auto& entry : fs::directory_iterator(home))
            EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos)
                << "round " << round << ": the store was moved aside";
        before = stored;
    }
    // A slow machine may kill every round before its first clear; a run left to end must clear.
    savedSomewhere = std::max(savedSomewhere, LastSaved(RunAndKill(home, store, std::nullopt)));
    EXPECT_GT(savedSomewhere, 0) << "no run got as far as a clear: the script no longer clears";
    fs::remove_all(home);
}

} // namespace
