// Mission 1 played from the main menu through the headless runner: its enemies destroyed by
// script lines, the clear, the stored progress and the map page that shows it.
#include "platform/CoreTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mission_test {
namespace {

using ts::Json;

// Main menu, map page, the Sea map, mission 1.
const std::vector<std::string> kToMission1 = {
    R"({"frame": 3, "do": "click", "object": "Canvas/MainMenu/Play"})",
    R"({"frame": 5, "do": "click", "object": "Canvas/MapSelect/Sea"})",
    R"({"frame": 7, "do": "click", "object": "Canvas/MapPanel1/Mission1"})",
};

// Every enemy of mission 1 on the Sea map destroyed at `t` seconds: the patrol boats by the
// damage message a shot would deliver, the small vessels (hit by name, no relay) through their
// health's death. The last line is the last small vessel. Each sinks and counts until it is
// gone below the water, some 7 seconds later.
std::vector<std::string> DestroyEveryEnemy(double t) {
    const std::string at = R"({"t": )" + std::to_string(t) + ", ";
    std::vector<std::string> lines;
    for (const char* boat : {"Patrol Boat 1", "Patrol Boat 2", "Patrol Boat 3"})
        lines.push_back(at + R"("do": "message", "object": "Enemies/Mission 1/)" + boat +
                        R"(", "message": "SetDamage", "argument": 500})");
    for (const char* vessel : {"Small Vessel 1", "Small Vessel 2"})
        lines.push_back(at + R"("do": "call", "object": "Enemies/Mission 1/)" + vessel +
                        R"(", "component": "ManageHealth", "operation": "Dead"})");
    return lines;
}

std::vector<std::string> Then(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Runs the game headless from the main menu, on a fresh store, for `seconds`.
Json Play(const std::string& name, const std::vector<std::string>& script, double seconds) {
    const std::string home = ts::test::TempDir();
    std::string lines;
    for (const std::string& l : script)
        lines += l + "\n";
    ts::test::WriteFile(home + "/" + name + ".input", lines);
    return ts::test::RunForDump({"--headless", "--offline", "--scene", "main menu", "--seconds",
                                 std::to_string(seconds), "--prefs", home + "/prefs.db", "--input",
                                 home + "/" + name + ".input"},
                                home);
}

bool Active(const Json& dump, const std::string& path) {
    const Json* o = ts::test::FindDumped(dump, path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        return false;
    }
    return (*o)["activeInHierarchy"].get<bool>();
}

std::string TextOf(const Json& dump, const std::string& path) {
    const Json* o = ts::test::FindDumped(dump, path);
    if (!o)
        return "(no object " + path + ")";
    for (const Json& c : (*o)["components"])
        if (c["type"] == "Text")
            return c["text"];
    return "(no text on " + path + ")";
}

std::vector<std::string> Errors(const Json& dump) {
    std::vector<std::string> errors;
    for (const Json& l : dump["log"])
        if (l["level"] == "error")
            errors.push_back(l["text"]);
    return errors;
}

TEST(MissionScenario, EnemiesLeftShowOnTheCounterAndKeepTheMissionRunning) {
    const Json dump = Play("running", kToMission1, 4.0);
    ASSERT_EQ(dump["scene"], "Sea");
    EXPECT_EQ(TextOf(dump, "Canvas/EnemyCount/Count"), "  5");
    EXPECT_TRUE(Active(dump, "Canvas/EnemyCount"));
    EXPECT_EQ(dump["records"]["AllGUI"]["state"], 3) << "in game";
    EXPECT_EQ(dump["records"]["GlobalEngine"]["maxLevel"], 1);
}

TEST(MissionScenario, DestroyingEveryEnemyClearsMission1AndUnlocksTheNext) {
    // Cleared at the count after the last removal (about 14 s); the clear sequence stores the
    // progress a second later; the player goes back to the main menu and opens the map page.
    const Json dump =
        Play("cleared",
             Then(Then(kToMission1, DestroyEveryEnemy(3.0)),
                  {R"({"t": 14.0, "do": "click", "object": "Canvas/ClearedPanel/Box/Menu"})",
                   R"({"t": 15.5, "do": "click", "object": "Canvas/MainMenu/Play"})"}),
             16.0);
    ASSERT_EQ(dump["scene"], "main menu");
    EXPECT_EQ(dump["records"]["GlobalEngine"]["maxLevel"], 2);
    EXPECT_EQ(dump["prefs"]["MaxLevel"], 2);
    EXPECT_TRUE(Active(dump, "Canvas/MapSelect"));
    EXPECT_FALSE(Active(dump, "Canvas/MapSelect/Lock1")) << "the Desert map is open";
    EXPECT_TRUE(Active(dump, "Canvas/MapSelect/Lock2"));
    EXPECT_TRUE(Errors(dump).empty()) << Errors(dump).front();
}

TEST(MissionScenario, TheClearPanelShowsOnceTheLastEnemyIsGone) {
    std::vector<std::string> script = Then(kToMission1, DestroyEveryEnemy(3.0));
    script.pop_back(); // the last small vessel lives on
    const Json running = Play("vessel_left", script, 13.0);
    ASSERT_EQ(running["scene"], "Sea");
    EXPECT_EQ(TextOf(running, "Canvas/EnemyCount/Count"), "  1");
    EXPECT_FALSE(Active(running, "Canvas/ClearedPanel"));

    const Json cleared = Play("all_gone", Then(kToMission1, DestroyEveryEnemy(3.0)), 13.0);
    ASSERT_EQ(cleared["scene"], "Sea");
    EXPECT_TRUE(Active(cleared, "Canvas/ClearedPanel"));
    EXPECT_FALSE(Active(cleared, "Canvas/EnemyCount"));
    const Json* player = ts::test::FindDumped(cleared, "Player");
    ASSERT_NE(player, nullptr);
    for (const Json& c : (*player)["components"]) {
        if (c["type"] == "RadarSystem") {
            EXPECT_FALSE(c["enabled"].get<bool>()) << "the radar goes off with the clear";
        }
    }
    EXPECT_EQ(cleared["records"]["GlobalEngine"]["maxLevel"], 2);
}

} // namespace
} // namespace mission_test
