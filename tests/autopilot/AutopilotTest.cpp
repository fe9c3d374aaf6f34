// The autopilot: its options, and missions flown headless through the player's own inputs.

#include "CaseName.h"
#include "platform/CoreTestKit.h"

#include "app/Runner.h"

#include <filesystem>
#include <fstream>

namespace ts::test {
namespace {

namespace fs = std::filesystem;

// Returns the parser's error text, which the tests read as accepted when empty. The arguments are
// taken by value because argv needs writable character pointers, and this copy keeps the strings
// alive until the parser returns.
std::string Parse(std::vector<std::string> args, RunOptions& o) {
    std::vector<char*> argv{const_cast<char*>("tiltstrike")};
    // The loop variable has to be a reference: pointers into a per-iteration copy would dangle
    // before the parser reads them.
    for (std::string& a : args)
        argv.push_back(a.data());
    return ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o);
}

// One command line and the options it should give. A row with first 0 expects an error, and its
// last and passes are then not compared.
struct MissionCase {
    const char* name;
    std::vector<std::string> args;
    int first, last; // 0: refused
    int passes = 1;
};

// CaseName builds the test's name from this text, so each row needs a distinct name; GoogleTest
// rejects duplicates within a suite.
void PrintTo(const MissionCase& c, std::ostream* os) {
    *os << c.name;
}

class AutopilotOptionsTest : public ::testing::TestWithParam<MissionCase> {};

TEST_P(AutopilotOptionsTest, MissionsAreOneOrARangeFromOneToThirty) {
    const MissionCase& c = GetParam();
    RunOptions o;
    const std::string error = Parse(c.args, o);
    // A refused row checks only that there is an error, whatever its wording, and leaves the
    // options unread.
    if (c.first == 0) {
        EXPECT_NE(error, "");
        return;
    }
    ASSERT_EQ(error, "");
    EXPECT_TRUE(o.autopilot.enabled);
    EXPECT_EQ(o.autopilot.firstMission, c.first);
    EXPECT_EQ(o.autopilot.lastMission, c.last);
    EXPECT_EQ(o.autopilot.passes, c.passes);
}

// The rows sit on both sides of the limits: "all" gives 1 to 30, while 0 and 31 are refused. "4-6"
// gives first 4 and last 6, but the same range backwards is an error. Rows that leave out the pass
// count expect the default of 1.
INSTANTIATE_TEST_SUITE_P(
    , AutopilotOptionsTest,
    ::testing::Values(
        MissionCase{"One", {"--autopilot", "--mission", "7"}, 7, 7},
        MissionCase{"Range", {"--autopilot", "--mission", "4-6"}, 4, 6},
        MissionCase{"All", {"--autopilot", "--mission", "all"}, 1, 30},
        MissionCase{"Zero", {"--autopilot", "--mission", "0"}, 0, 0},
        MissionCase{"ThirtyOne", {"--autopilot", "--mission", "31"}, 0, 0},
        MissionCase{"Backwards", {"--autopilot", "--mission", "6-4"}, 0, 0},
        MissionCase{"Word", {"--autopilot", "--mission", "first"}, 0, 0},
        MissionCase{"NoSeconds", {"--autopilot", "--autopilot-seconds", "0"}, 0, 0},
        MissionCase{
            "TwoPasses", {"--autopilot", "--mission", "all", "--mission-passes", "2"}, 1, 30, 2},
        MissionCase{"NoPasses", {"--autopilot", "--mission-passes", "0"}, 0, 0},
        MissionCase{"ElevenPasses", {"--autopilot", "--mission-passes", "11"}, 0, 0},
        MissionCase{"HalfAPass", {"--autopilot", "--mission-passes", "1.5"}, 0, 0}),
    ts::test::CaseName());

TEST(AutopilotTest, DefaultsPlayMissionOneForFifteenMinutesAndEvade) {
    RunOptions o;
    ASSERT_EQ(Parse({"--autopilot"}, o), "");
    EXPECT_EQ(o.autopilot.firstMission, 1);
    EXPECT_EQ(o.autopilot.lastMission, 1);
    EXPECT_DOUBLE_EQ(o.autopilot.seconds, 900.0);
    EXPECT_TRUE(o.autopilot.evade);
    // The same options object is parsed into again, so evade, just seen to be true, has to be
    // switched off by this flag.
    ASSERT_EQ(Parse({"--autopilot-hover"}, o), "");
    EXPECT_FALSE(o.autopilot.evade);
}

// Seconds of game time in the autopilot's "mission N <outcome> after S s" line, -1 if absent.
double SecondsUntil(const std::string& output, const std::string& outcome) {
    // For "mission 1 cleared after 3.5 s" the key is " cleared after ", and the number parse reads
    // 3.5 and stops at the space. Only the first match counts, so with several missions or passes
    // this is the earliest one.
    const std::string key = " " + outcome + " after ";
    const size_t at = output.find(key);
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + key.size()));
}

TEST(AutopilotScenarioTest, MissionWithEveryEnemyRemovedIsClearedOnTheNextCount) {
    const std::string home = TempDir();
    const std::string script = home + "/remove.jsonl";
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before the game opens it. Both tags are removed because enemies carry either one.
    std::ofstream(script) << R"({"t": 2.0, "do": "remove", "tag": "Enemy"})"
                             "\n"
                          << R"({"t": 2.0, "do": "remove", "tag": "AirEnemy"})"
                             "\n";
    const GameRun r = RunGame(
        {"--headless", "--offline", "--mission", "1", "--autopilot", "--input", script}, home);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const double cleared = SecondsUntil(r.output, "cleared");
    // One count (every second) sees none left; the cleared screen follows a second later.
    EXPECT_GT(cleared, 1.0) << r.output;
    // Removal at 2.0 s, up to one second until the count and one more for the screen make 4.0,
    // leaving half a second of slack.
    EXPECT_LT(cleared, 4.5) << r.output;
}

TEST(AutopilotScenarioTest, SittingAmongTheEnemiesWithoutEvadingIsDestroyed) {
    const GameRun r = RunGame({"--headless", "--offline", "--mission", "1", "--autopilot-hover",
                               "--autopilot-seconds", "300"},
                              TempDir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // A missing line gives -1, so this also fails when the outcome was never reported.
    EXPECT_GT(SecondsUntil(r.output, "destroyed"), 0.0) << r.output;
    // The newlines on both sides match the outcome standing alone on its line, not the "destroyed
    // after" line read above.
    EXPECT_NE(r.output.find("\ndestroyed\n"), std::string::npos) << r.output;
}

// In a window, the picture asked of a run the autopilot ends sooner is of its last frame, and
// the run still fails with the mission it failed (here out of time).
TEST(AutopilotScenarioTest, AWindowedRunEndedByTheAutopilotShowsItsLastFrameAndOutcome) {
    if (ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string home = TempDir(), shot = home + "/shot.png";
    // The autopilot's limit of 1 second comes long before the 600 asked of the run, so the
    // autopilot is what ends it, after roughly 60 frames at this step.
    const GameRun r =
        RunGameInWindow({"--offline", "--mission", "1", "--autopilot", "--autopilot-seconds", "1",
                         "--seconds", "600", "--dt", "0.0166667", "--screenshot", shot},
                        home);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("\ntimed out\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("screenshot of frame "), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_regular_file(shot)) << r.output;
}

// Each pass plays the whole range again from the menu, and the last line before the outcome
// compares the memory after the first pass with that after the last.
TEST(AutopilotScenarioTest, PassesPlayTheRangeAgainAndCompareTheMemory) {
    const GameRun r = RunGame(
        {"--headless", "--offline", "--mission", "1", "--mission-passes", "2", "--autopilot"},
        TempDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\n   1        1  cleared"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n   2        1  cleared"), std::string::npos) << r.output;
    // The position is kept so that the searches below start from it, which proves the order:
    // growth line first, then the final outcome.
    const size_t growth = r.output.find("\nresident memory growth: ");
    ASSERT_NE(growth, std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" KiB after pass 2: ", growth), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\ncleared\n", growth), std::string::npos) << r.output;
}

} // namespace
} // namespace ts::test
