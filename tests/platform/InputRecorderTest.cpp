// Recording what reaches the game and replaying it headless to the same state.

#include "CoreTestKit.h"

#include "app/Runner.h"

#include <filesystem>
#include <sstream>

namespace ts::test {
namespace {

namespace fs = std::filesystem;

// Runs the game headless with recording on, feeds the recording back as input and expects the same
// final state. The fixture's helpers share one temporary folder: run writes its dump there, and
// lines reads record.jsonl from it, so a test has to record under that name before it calls lines.
// Dumps are compared as whole text. The last two tests cover failures instead: a recording that
// cannot be written, and script lines that the reader must refuse.
class InputRecorderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no recording or store carries over from
    // one test to the next.
    void SetUp() override { home = TempDir(); }
    void TearDown() override { fs::remove_all(home); }
    // Runs the game with `args` plus a dump; returns the dump's text.
    std::string run(std::vector<std::string> args, const std::string& dumpName) {
        // The dump's name keeps the recorded and the replayed run apart within the same folder.
        args.insert(args.end(), {"--dump", home + "/" + dumpName});
        const GameRun r = RunGame(args, home);
        // Both 0 and 1 count as a finished run; 2 is the code expected below when the recording
        // fails. This is an EXPECT because ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.output;
        return ReadFile(home + "/" + dumpName);
    }
    // The recorded lines whose action is `action`.
    std::vector<Json> lines(const std::string& action) const {
        std::vector<Json> out;
        std::istringstream in(ReadFile(home + "/record.jsonl"));
        // Each line is a JSON object of its own and must carry "do". File order is kept, so index
        // 0 is the earliest recorded match.
        for (std::string text; std::getline(in, text);) {
            const Json j = Json::parse(text);
            if (j["do"] == action)
                out.push_back(j);
        }
        return out;
    }
    std::string home;
};

TEST_F(InputRecorderTest, AnAutopilotFlightReplaysToTheSameDump) {
    const std::string recorded =
        run({"--headless", "--mission", "1", "--autopilot", "--autopilot-seconds", "12", "--record",
             home + "/record.jsonl"},
            "recorded.json");
    // These checks come before the replay because a flight that recorded no input could match its
    // replay without proving anything. The count of calls must be an ASSERT, since the next lines
    // index both entries.
    ASSERT_FALSE(lines("tilt").empty()) << "the flight steered";
    ASSERT_FALSE(lines("zone_press").empty()) << "the flight used its zones";
    ASSERT_EQ(lines("call").size(), 2u) << "the briefing's play and the objective's go";
    EXPECT_EQ(lines("call")[0]["operation"], "PressedPlayMissionBriefing");
    EXPECT_EQ(lines("call")[1]["operation"], "objfuntion");
    // Neither the mission nor the autopilot is passed again, so the recording alone has to start
    // and steer this run.
    const std::string replayed =
        run({"--headless", "--input", home + "/record.jsonl"}, "replayed.json");
    // Two empty dumps would also compare equal.
    EXPECT_FALSE(recorded.empty());
    // Comparing inside EXPECT_TRUE keeps both complete dumps out of the failure message, which
    // EXPECT_EQ would print.
    EXPECT_TRUE(recorded == replayed) << "the replay's dump differs from the recorded run's";
}

TEST_F(InputRecorderTest, RawInputsAndFrameDeltasAreKeptFrameByFrame) {
    // The lines are deliberately usable out of frame order: the mouse at frame 4 follows the touch
    // at frame 7. Each action appears once, so it can be looked up by name alone.
    WriteFile(home + "/raw.jsonl",
              R"({"frame": 3, "do": "touch_down", "id": 4, "at": [600, 300]}
{"frame": 5, "do": "touch_move", "id": 4, "at": [640, 310]}
{"frame": 7, "do": "touch_up", "id": 4, "at": [640, 310]}
{"frame": 4, "do": "mouse", "at": [100, 200], "inside": true}
{"frame": 6, "do": "stick", "at": [0.5, -0.25]}
{"frame": 6, "do": "pad_down", "button": "a"}
{"frame": 8, "do": "pad_up", "button": "a"}
{"frame": 9, "do": "focus", "focused": false, "background": false}
{"frame": 10, "do": "dt", "dt": 0.025}
{"frame": 11, "do": "key_tap", "key": "Tab"}
{"frame": 12, "do": "safe_area", "insets": [0, 40, 0, 0]}
)");
    const std::string recorded = run({"--headless", "--frames", "14", "--input",
                                      home + "/raw.jsonl", "--record", home + "/record.jsonl"},
                                     "recorded.json");
    struct Expected {
        const char* action;
        long frame;
    };
    // All but the last entry mirror the script above. "end" is not in the script: the recorder
    // adds it, at 14 for a run of 14 frames.
    for (const Expected& e : {Expected{"touch_down", 3},
                              {"touch_move", 5},
                              {"touch_up", 7},
                              {"mouse", 4},
                              {"stick", 6},
                              {"pad_down", 6},
                              {"pad_up", 8},
                              {"focus", 9},
                              {"dt", 10},
                              {"key_tap", 11},
                              {"safe_area", 12},
                              {"end", 14}}) {
        const std::vector<Json> found = lines(e.action);
        // Exactly one line per action means a held value is not written again: the stick set at
        // frame 6 stays a single line although the run goes on to frame 14.
        ASSERT_EQ(found.size(), 1u) << e.action;
        EXPECT_EQ(found[0]["frame"], e.frame) << e.action;
    }
    EXPECT_FLOAT_EQ(lines("dt")[0]["dt"].get<float>(), 0.025f);
    const std::string replayed =
        run({"--headless", "--input", home + "/record.jsonl"}, "replayed.json");
    EXPECT_TRUE(recorded == replayed) << "the replay's dump differs from the recorded run's";
}

TEST_F(InputRecorderTest, TheRecordedStoreAndSeedStartTheReplay) {
    run({"--headless", "--frames", "5", "--seed", "77", "--pref", "MaxLevel=9", "--prefs",
         home + "/store.db", "--safe-area", "90,0,0,20", "--record", home + "/record.jsonl"},
        "recorded.json");
    // The starting state is gathered in a single "config" line, whatever mix of options it came
    // from.
    const std::vector<Json> config = lines("config");
    ASSERT_EQ(config.size(), 1u);
    EXPECT_EQ(config[0]["seed"], 77);
    EXPECT_EQ(config[0]["safeArea"], Json::parse("[90, 0, 0, 20]"));
    EXPECT_EQ(config[0]["scene"], "main menu");
    // Seed, preference, frame count and safe area are all left off this command line, so the
    // values checked below have to come from the recording.
    const Json dump =
        Json::parse(run({"--headless", "--input", home + "/record.jsonl"}, "replayed.json"));
    EXPECT_EQ(dump["seed"], 77);
    EXPECT_EQ(dump["frames"], 5);
    EXPECT_EQ(dump["prefs"]["MaxLevel"], 9) << "the replay's own store starts as the recorded one";
    EXPECT_EQ(dump["safeArea"], Json::parse("[90, 0, 0, 20]")) << "the recorded notch";
}

// A recording that cannot be opened ends the run before it plays, with the reason; one that
// cannot be written in full (the Linux device that is always full) fails the run at its end.
TEST_F(InputRecorderTest, ARecordingThatCannotBeWrittenFailsTheRun) {
    struct Case {
        std::string path;
        bool played;
    };
    // The first path is the test's own folder, which cannot be opened as a file for writing. The
    // second opens normally and fails only once data is written out.
    for (const Case& c : {Case{home, false}, Case{"/dev/full", true}}) {
        const GameRun r = RunGame({"--headless", "--frames", "3", "--record", c.path}, home);
        EXPECT_EQ(r.exitCode, 2) << c.path << ": " << r.output;
        EXPECT_NE(r.output.find("tiltstrike: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("input recording '" + c.path + "'"), std::string::npos) << r.output;
        // The scene's log line tells the two failures apart: it must be absent when the open fails
        // and present when the run got to play.
        EXPECT_EQ(r.output.find("scene 'main menu' loaded") != std::string::npos, c.played)
            << c.path << ": " << r.output;
    }
}

TEST(InputRecorderScriptTest, RecordedActionsAreCheckedLikeEveryOther) {
    struct Case {
        const char* line;
        const char* error; // nullptr: accepted
    };
    // The two huge screen sizes guard against narrowing: 4294967297 is 2^32 + 1 and 4294967304 is
    // 2^32 + 8, so cut to 32 bits they would pass as 1 and 8. They must be refused before any such
    // conversion.
    const Case cases[] = {
        {R"({"frame": 1, "do": "touch_down", "id": 1, "at": [3, 4]})", nullptr},
        {R"({"frame": 1, "do": "touch_move", "id": "one", "at": [3, 4]})", "expected \"id\""},
        {R"({"frame": 1, "do": "touch_up", "id": 1, "at": [3]})", "expected \"at\""},
        {R"({"frame": 1, "do": "mouse", "at": [3, 4]})", "expected \"inside\""},
        {R"({"frame": 1, "do": "stick", "at": [0.5, "up"]})", "expected \"at\""},
        {R"({"frame": 1, "do": "pad_down"})", "expected \"button\""},
        {R"({"frame": 1, "do": "focus", "focused": true})", "expected \"background\""},
        {R"({"frame": 1, "do": "dt", "dt": 0.5})", "expected \"dt\""},
        {R"({"frame": 1, "do": "screen", "size": [0, 720]})", "expected \"size\""},
        {R"({"frame": 1, "do": "screen", "size": [4294967297, 720]})", "expected \"size\""},
        {R"({"frame": 1, "do": "safe_area", "insets": [0, 40, 0]})", "expected \"insets\""},
        {R"({"frame": 1, "do": "safe_area", "insets": [0, -1, 0, 0]})", "expected \"insets\""},
        {R"({"frame": 1, "do": "config", "seed": 1, "dt": 0.02, "scene": "Sea", "screen": [8, 8], "safeArea": [1, 2], "sensor": false, "settings": {}, "prefs": []})",
         "expected \"safeArea\""},
        {R"({"frame": 1, "do": "config", "seed": -4})", "expected \"seed\""},
        {R"({"frame": 1, "do": "config", "seed": 1, "dt": 0.02, "scene": "Sea", "screen": [4294967304, 8], "sensor": false, "settings": {}, "prefs": []})",
         "expected \"screen\""},
        {R"({"frame": 1, "do": "config", "seed": 1, "dt": 0.02, "scene": "Sea", "screen": [8, 8], "sensor": false, "settings": {"color": "red"}, "prefs": []})",
         "unknown key or not a string: 'color'"},
        {R"({"frame": 1, "do": "config", "seed": 1, "dt": 0.02, "scene": "Sea", "screen": [8, 8], "sensor": false, "settings": {}, "prefs": [{"key": "Sound"}]})",
         "\"prefs\": expected"},
        {R"({"frame": 9, "do": "end"})", nullptr},
    };
    // This test has no fixture, so it removes its folder itself; the loop uses only EXPECT checks,
    // so a failing case still reaches the cleanup.
    const std::string dir = TempDir();
    for (const Case& c : cases) {
        WriteFile(dir + "/s.jsonl", std::string(c.line) + "\n");
        std::vector<InputEvent> events;
        // The reader reports through its return value: empty text means the script was accepted.
        // The expected errors are only fragments, so the wording around them may change.
        const std::string error = ReadInputScript(dir + "/s.jsonl", events);
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
        else
            EXPECT_EQ(error, "") << c.line;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace ts::test
