// The autopilot: its options, and missions flown headless through the player's own inputs.

#include "platform/CoreTestKit.h"

#include "app/Runner.h"

#include <filesystem>

namespace ts::test {
namespace {

namespace fs = std::filesystem;

std::string Parse(std::vector<std::string> args, RunOptions& o) {
    std::vector<char*> argv{const_cast<char*>("tiltstrike")};
    for (std::string& a : args)
        argv.push_back(a.data());
    return ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o);
}

struct MissionCase {
    const char* name;
    std::vector<std::string> args;
    int first, last; // 0: refused
};

void PrintTo(const MissionCase& c, std::ostream* os) { *os << c.name; }

class AutopilotOptionsTest : public ::testing::TestWithParam<MissionCase> {};

TEST_P(AutopilotOptionsTest, MissionsAreOneOrARangeFromOneToThirty) {
    const MissionCase& c = GetParam();
    RunOptions o;
    const std::string error = Parse(c.args, o);
    if (c.first == 0) {
        EXPECT_NE(error, "");
        return;
    }
    ASSERT_EQ(error, "");
    EXPECT_TRUE(o.autopilot.enabled);
    EXPECT_EQ(o.autopilot.firstMission, c.first);
    EXPECT_EQ(o.autopilot.lastMission, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    , AutopilotOptionsTest,
    ::testing::Values(MissionCase{"One", {"--autopilot", "--mission", "7"}, 7, 7},
                      MissionCase{"Range", {"--autopilot", "--mission", "4-6"}, 4, 6},
                      MissionCase{"All", {"--autopilot", "--mission", "all"}, 1, 30},
                      MissionCase{"Zero", {"--autopilot", "--mission", "0"}, 0, 0},
                      MissionCase{"ThirtyOne", {"--autopilot", "--mission", "31"}, 0, 0},
                      MissionCase{"Backwards", {"--autopilot", "--mission", "6-4"}, 0, 0},
                      MissionCase{"Word", {"--autopilot", "--mission", "first"}, 0, 0},
                      MissionCase{"NoSeconds", {"--autopilot", "--autopilot-seconds", "0"}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutopilotTest, DefaultsPlayMissionOneForFifteenMinutesAndEvade) {
    RunOptions o;
    ASSERT_EQ(Parse({"--autopilot"}, o), "");
    EXPECT_EQ(o.autopilot.firstMission, 1);
    EXPECT_EQ(o.autopilot.lastMission, 1);
    EXPECT_DOUBLE_EQ(o.autopilot.seconds, 900.0);
    EXPECT_TRUE(o.autopilot.evade);
    ASSERT_EQ(Parse({"--autopilot-hover"}, o), "");
    EXPECT_FALSE(o.autopilot.evade);
}

} // namespace
} // namespace ts::test
