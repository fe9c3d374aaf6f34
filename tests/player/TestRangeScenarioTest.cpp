// Mission 1 on the test range, played with an input script the way the headless runner plays
// it (the runner's own script reader and event delivery, one frame of 1/60 s at a time), and
// judged by the state dump. The range is entered as mission 1 without the menus, since no
// menu leads to it.
#include "platform/CoreTestKit.h"

#include "app/Runner.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/StateDump.h"
#include "flow/GlobalEngine.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

using ts::Json;

// Plays the test range as mission 1 for `seconds` with a script of tests/fixtures/player.
Json PlayRange(const std::string& script, double seconds) {
    std::vector<ts::InputEvent> events;
    EXPECT_EQ(ts::ReadInputScript(std::string(TS_TEST_FIXTURES) + "/player/" + script, events), "");
    ts::Log::SetEcho(false);
    ts::Engine engine(ts::test::TestConfig(ts::test::FixturesOverGame("range")));
    GlobalEngine::Reset();
    GlobalEngine::selectedMission = 1;
    EXPECT_EQ(engine.loadScene("test_range"), "");
    const float dt = 1.0f / 60.0f;
    std::vector<bool> applied(events.size(), false);
    const long frames = static_cast<long>(std::ceil(seconds / dt - 1e-6));
    while (engine.time().frameCount < frames) {
        engine.input().beginFrame();
        for (size_t i = 0; i < events.size(); ++i) {
            const ts::InputEvent& e = events[i];
            const bool due = e.frame >= 0 ? engine.time().frameCount + 1 >= e.frame
                                          : engine.time().unscaledTime + dt * 1e-3 >= e.time;
            if (!applied[i] && due) {
                applied[i] = true;
                ts::ApplyInputEvent(engine, e);
            }
        }
        engine.runFrame(dt);
    }
    Json dump = ts::DumpState(engine);
    GlobalEngine::Reset();
    return dump;
}

TEST(TestRangeScenario, FlyingForwardWithTheGunAndATiltMovesTurnsAndSpendsRounds) {
    const Json dump = PlayRange("fly_range.jsonl", 7.0);
    ASSERT_EQ(dump["scene"], "test_range");
    const Json* player = ts::test::FindDumped(dump, "Player");
    ASSERT_NE(player, nullptr);
    const auto position = (*player)["position"].get<std::vector<float>>();
    const ts::Vec3 p{position[0], position[1], position[2]};
    // Placed at (0, 60, -120) heading 0; pushed along a lowered nose it sinks to the floor.
    // The clamp holds 40 at the start of each step, and the step then carries the helicopter
    // down by at most one step at its top speed (under 60 units per second).
    EXPECT_GT(glm::distance(p, ts::Vec3(0, 60, -120)), 50.0f);
    EXPECT_GE(p.y, 40.0f - 60.0f * 0.02f);
    EXPECT_LE(p.y, 110.0f);
    const Json* control = ts::test::DumpedComponent(*player, "PlayerControl");
    ASSERT_NE(control, nullptr);
    const float heading = (*control)["targetAngles"][1].get<float>();
    EXPECT_GT(heading, 10.0f); // 0.05 of tilt: half a degree every step
    EXPECT_NEAR((*player)["euler"][1].get<float>(), ts::Repeat360(heading), 0.05f);

    const Json& record = dump["records"]["GlobalGameState"];
    const int bullets = record["bullets"].get<int>();
    EXPECT_GT(bullets, 0);
    EXPECT_LT(bullets, 1500);
    EXPECT_EQ(record["missiles"], 500);
    const Json* counter = ts::test::FindDumped(dump, "Canvas/GUI/Bullets");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*ts::test::DumpedComponent(*counter, "Text"))["text"], std::to_string(bullets));
    EXPECT_EQ((*ts::test::DumpedComponent(*ts::test::FindDumped(dump, "Canvas/GUI/Missiles"),
                                          "Text"))["text"],
              "500");
}

// The first mission after launch: every enemy health bar has its textures (the HUD host
// publishes them when it wakes, before any bar starts), and the player's bar is tinted.
TEST(TestRangeScenario, FirstMissionOfAFreshRunHasEnemyBarsAndATintedHealthBar) {
    const Json dump = PlayRange("fly_range.jsonl", 1.0);
    ASSERT_EQ(dump["scene"], "test_range");
    int bars = 0;
    for (const Json& o : dump["objects"])
        if (const Json* bar = ts::test::DumpedComponent(o, "enemyHealthBar")) {
            ++bars;
            EXPECT_EQ((*bar)["backgroundTexture"], "textures/healthbar_back.png") << o["path"];
            EXPECT_EQ((*bar)["fillTexture"], "textures/healthbar_fill.png") << o["path"];
        }
    EXPECT_GT(bars, 0);
    const Json* fill = ts::test::FindDumped(dump, "Canvas/HealthBar/Fill");
    ASSERT_NE(fill, nullptr);
    const auto color =
        (*ts::test::DumpedComponent(*fill, "Image"))["color"].get<std::vector<float>>();
    EXPECT_GT(color[1], color[0] + 0.3f) << "green at full health, not the white texture";
}

TEST(TestRangeScenario, GuidedMissileDestroysTheLockedTruck) {
    const Json dump =
        PlayRange("strike_truck.jsonl", 14.0); // struck at about 6 s, removed 6 s later
    ASSERT_EQ(dump["scene"], "test_range");
    EXPECT_EQ(dump["records"]["GlobalGameState"]["guidedMissiles"], 99);
    EXPECT_EQ(ts::test::FindDumped(dump, "Mission 1/Truck 1"),
              nullptr); // the nearest in the cone, locked after 2 s
    for (const char* other : {"Truck 2", "Truck 3", "Boat", "AA Gun"})
        EXPECT_NE(ts::test::FindDumped(dump, std::string("Mission 1/") + other), nullptr) << other;
    EXPECT_FLOAT_EQ(dump["records"]["GlobalGameState"]["health"].get<float>(), 1000.0f);
}

// Full thrust held from 1 s: at 3.5 s the helicopter flies at some 50 units per second and
// the locked drone is about 300 units ahead (297 along the nose, 60 to the right). The
// missile leaves its rail clear of the helicopter's box and strikes it; the helicopter flies
// on level.
TEST(TestRangeScenario, GuidedMissileFiredInForwardFlightReachesTheDrone) {
    const Json dump = PlayRange("guided_forward.jsonl", 9.0);
    ASSERT_EQ(dump["scene"], "test_range");
    EXPECT_EQ(dump["records"]["GlobalGameState"]["guidedMissiles"], 99);
    EXPECT_EQ(ts::test::FindDumped(dump, "Mission 1/Drone"), nullptr);
    const Json* player = ts::test::FindDumped(dump, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR((*player)["position"][0].get<float>(), 0.0f, 0.5f);
    EXPECT_NEAR((*player)["position"][1].get<float>(), 60.0f, 0.5f) << "not thrown up";
    EXPECT_GT((*player)["position"][2].get<float>(), 250.0f);
}

// Forward thrust for 3.5 s carries the helicopter some 240 units north, among the trucks' and
// the soldiers' guns; there it hovers until they shoot it down.
TEST(TestRangeScenario, HoveringAmongTheEnemiesTheHelicopterIsShotDown) {
    const Json dump = PlayRange("hover_among_enemies.jsonl", 40.0);
    ASSERT_EQ(dump["scene"], "test_range");
    EXPECT_LE(dump["records"]["GlobalGameState"]["health"].get<float>(), 0.0f);
    EXPECT_EQ(ts::test::FindDumped(dump, "Player"), nullptr);
    const Json* defeat = ts::test::FindDumped(dump, "Canvas/DefeatPanel");
    ASSERT_NE(defeat, nullptr);
    EXPECT_TRUE((*defeat)["activeInHierarchy"].get<bool>());
    const Json* count = ts::test::FindDumped(dump, "Canvas/EnemyCount/Count");
    ASSERT_NE(count, nullptr);
    for (const Json& c : (*count)["components"]) {
        if (c["type"] == "Text") {
            EXPECT_EQ(c["text"], "  9") << "not one enemy lost";
        }
    }
}

} // namespace
} // namespace player_test
