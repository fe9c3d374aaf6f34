// Jets against the hovering helicopter and a carrier launch, played through the headless runner
// with an input script and judged by the state dump. A run replays the same frames from the
// start, so dumps taken after growing numbers of seconds form a timeline of one fight.
#include "platform/CoreTestKit.h"

#include "engine/Math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat_test {
namespace {

using ts::Json;

// AIState values as the dump writes them.
constexpr int kAttacking = 2;
constexpr int kTurnPosition = 3;

// Plays `scene` of tests/fixtures/jets for `seconds` with a script of tests/fixtures/combat; the
// dump at the end.
// Entered without a briefing, the helicopter has no ammunition and the mission reports itself
// failed in the first frame; each script turns the touch controls back on in the second.
Json Play(const std::string& scene, const std::string& script, double seconds) {
    const std::string home = ts::test::TempDir();
    return ts::test::RunForDump({"--headless", "--assets", TS_TEST_FIXTURES "/jets", "--scene",
                                 scene, "--seconds", std::to_string(seconds), "--input",
                                 std::string(TS_TEST_FIXTURES) + "/combat/" + script},
                                home);
}

ts::Vec3 PositionOf(const Json& object) {
    const auto p = object["position"].get<std::vector<float>>();
    return {p[0], p[1], p[2]};
}

float Health(const Json& dump) {
    return dump["records"]["GlobalGameState"]["health"].get<float>();
}

// --- one jet against the hovering helicopter ---

struct Sample {
    double time;
    int state;
    std::string target;
    float health;
    float distance; // jet to helicopter
};

TEST(JetScenario, TheJetAttacksBreaksAwayAndReturnsAndItsFireHurts) {
    std::vector<Sample> timeline;
    for (double t = 2.0; t <= 40.0; t += 2.0) {
        const Json dump = Play("test_jets", "hover.jsonl", t);
        const Json* jet = ts::test::FindDumped(dump, "f16a");
        const Json* player = ts::test::FindDumped(dump, "Player");
        ASSERT_NE(jet, nullptr) << "at " << t << " s";
        ASSERT_NE(player, nullptr) << "at " << t << " s";
        const Json& pilot = *ts::test::DumpedComponent(jet, "AIController");
        timeline.push_back({t, pilot["state"].get<int>(),
                            pilot["target"].is_string() ? pilot["target"].get<std::string>() : "",
                            Health(dump), glm::distance(PositionOf(*jet), PositionOf(*player))});
    }
    auto first = [&](size_t from, auto&& holds) {
        for (size_t i = from; i < timeline.size(); ++i)
            if (holds(timeline[i]))
                return i;
        return timeline.size();
    };
    const size_t attack =
        first(0, [](const Sample& s) { return s.state == kAttacking && s.target == "Player"; });
    ASSERT_LT(attack, timeline.size()) << "the jet never attacked";
    // Broken away: flying on, well clear of the helicopter.
    const size_t away = first(
        attack, [](const Sample& s) { return s.state == kTurnPosition && s.distance > 300.0f; });
    ASSERT_LT(away, timeline.size()) << "the jet never broke away";
    const size_t back = first(away, [](const Sample& s) { return s.state == kAttacking; });
    EXPECT_LT(back, timeline.size()) << "the jet never came back";

    EXPECT_FLOAT_EQ(timeline.front().health, 1000.0f);
    EXPECT_LT(timeline.back().health, 1000.0f);
    for (size_t i = 1; i < timeline.size(); ++i)
        EXPECT_LE(timeline[i].health, timeline[i - 1].health) << "at " << timeline[i].time;
}

// --- the carrier ---

const char* const kCarrierJets[] = {"Carrier/Jet 1/f16a_carrier", "Carrier/Jet 2/f16a_carrier",
                                    "Carrier/Jet 3/f16a_carrier"};

TEST(JetScenario, TheCarrierLaunchesItsJetsOnceThePlayerIsNearAndTheyJoinTheAttack) {
    // The helicopter starts 805 units from the trigger and flies towards it for 2 s.
    const Json parked = Play("test_carrier", "approach_carrier.jsonl", 3.0);
    const Json* player = ts::test::FindDumped(parked, "Player");
    const Json* trigger = ts::test::FindDumped(parked, "Carrier/LaunchTrigger");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(trigger, nullptr);
    EXPECT_GT(glm::distance(PositionOf(*player), PositionOf(*trigger)), 700.0f);
    EXPECT_FALSE((*ts::test::DumpedComponent(trigger, "SetFlyFlag"))["triggered"].get<bool>());
    for (const char* path : kCarrierJets) {
        const Json* jet = ts::test::FindDumped(parked, path);
        ASSERT_NE(jet, nullptr) << path;
        EXPECT_FALSE((*ts::test::DumpedComponent(jet, "FlightSystem"))["enabled"].get<bool>())
            << path;
        EXPECT_NE(ts::test::DumpedComponent(jet, "SetFlyF16_Carrier"), nullptr) << path;
    }

    const Json flown = Play("test_carrier", "approach_carrier.jsonl", 40.0);
    player = ts::test::FindDumped(flown, "Player");
    trigger = ts::test::FindDumped(flown, "Carrier/LaunchTrigger");
    ASSERT_NE(player, nullptr);
    EXPECT_LT(glm::distance(PositionOf(*player), PositionOf(*trigger)), 700.0f);
    EXPECT_TRUE((*ts::test::DumpedComponent(trigger, "SetFlyFlag"))["launched"].get<bool>());
    for (const char* path : kCarrierJets) {
        const Json* jet = ts::test::FindDumped(flown, path);
        ASSERT_NE(jet, nullptr) << path;
        // Launched, climbed out and handed over: the launch component is gone, the pilot flies.
        EXPECT_EQ(ts::test::DumpedComponent(jet, "SetFlyF16_Carrier"), nullptr) << path;
        const Json& pilot = *ts::test::DumpedComponent(jet, "AIController");
        EXPECT_TRUE(pilot["enabled"].get<bool>()) << path;
        // Only the pilot's attack decision sets the target.
        EXPECT_EQ(pilot["target"], "Player") << path;
        EXPECT_GT(PositionOf(*jet).y, 50.0f) << path; // well above the deck at 12
    }
}

} // namespace
} // namespace combat_test
