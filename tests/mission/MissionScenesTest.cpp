// The thirty missions played from the main menu through the headless runner: each loads its
// map with its own enemy group on, its ammunition and full health, the enemy count matching
// that group and the radar on; and the edge of the play area turns a helicopter that flies
// straight out back inside.
#include "platform/CoreTestKit.h"

#include "engine/FieldCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using ts::Json;

const char* const kMaps[] = {"Sea",   "Desert",   "ArabianCity", "Snow",   "DarkOcean",
                             "Sea 1", "Desert 1", "Sea 2",       "Snow 1", "DarkOcean 1"};

// Runs the game from "main menu" for `seconds` with `script` and returns the dump.
Json Play(const std::string& script, double seconds) {
    const std::string home = ts::test::TempDir();
    return ts::test::RunForDump({"--headless", "--scene", "main menu", "--seconds",
                                 std::to_string(seconds), "--input", script},
                                home);
}

// A script that picks `mission` on the main menu, as its button does.
std::string BriefingScript(int mission) {
    const std::string path = ts::test::TempDir() + "/mission.jsonl";
    ts::test::WriteFile(path, R"({"frame": 2, "do": "call", "object": "Canvas", )"
                              R"("component": "AllGUI", "operation": )"
                              R"("PressedPlayMissionBriefing", "argument": )" +
                                  std::to_string(mission) + "}\n");
    return path;
}

class MissionScenes : public ::testing::TestWithParam<int> {};

TEST_P(MissionScenes, LoadsItsMapWithItsOwnGroupAmmunitionAndHealth) {
    const int mission = GetParam();
    const Json dump = Play(BriefingScript(mission), 2.0);
    ASSERT_EQ(dump["scene"], kMaps[(mission - 1) / 3]);
    for (const Json& log : dump["log"])
        EXPECT_NE(log["level"], "error") << log["text"];

    // The map's three groups: the mission's own on, the two others off.
    const int first = (mission - 1) / 3 * 3 + 1;
    for (int m = first; m < first + 3; ++m) {
        const Json* group = ts::test::FindDumped(dump, "Enemies/Mission " + std::to_string(m));
        ASSERT_NE(group, nullptr) << m;
        EXPECT_EQ((*group)["activeInHierarchy"], m == mission) << m;
    }
    // Every enemy that counts belongs to the mission's group, and there are some. A flying one
    // keeps its own name: hits find its health by that name, and under any other it could
    // only be brought down by a crash.
    const std::string own = "Enemies/Mission " + std::to_string(mission) + "/";
    const std::set<std::string> aircraftNames = {"f16a", "f16a_off", "f16a_carrier",
                                                 "HelicopterEnemy", "Drone"};
    int enemies = 0;
    for (const Json& o : dump["objects"]) {
        if (!o["activeInHierarchy"].get<bool>() || (o["tag"] != "Enemy" && o["tag"] != "AirEnemy"))
            continue;
        ++enemies;
        EXPECT_EQ(o["path"].get<std::string>().rfind(own, 0), 0u) << o["path"];
        if (ts::test::DumpedComponent(o, "DamageManager")) {
            EXPECT_EQ(aircraftNames.count(o["name"].get<std::string>()), 1u) << o["path"];
        }
    }
    EXPECT_GT(enemies, 0);
    // The HUD counts exactly those, and the radar on the helicopter shows them.
    const Json* count = ts::test::FindDumped(dump, "Canvas/EnemyCount/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ((*ts::test::DumpedComponent(*count, "Text"))["text"], "  " + std::to_string(enemies));

    const Json& record = dump["records"]["GlobalGameState"];
    EXPECT_EQ(record["bullets"], 1500);
    EXPECT_EQ(record["missiles"], std::vector<int>({500, 300, 200})[(mission - 1) % 3]);
    EXPECT_EQ(record["guidedMissiles"], std::vector<int>({100, 50, 50})[(mission - 1) % 3]);
    EXPECT_EQ(record["health"], record["maxHealth"]);
    // The HUD shows those rounds, each count to the right of the sign of the zone that fires it.
    struct Counter {
        const char* name;
        const char* sign;
        const char* rounds;
    };
    for (const Counter c : {Counter{"Bullets", "textures/ammo_gun.png", "bullets"},
                            Counter{"Missiles", "textures/ammo_missile.png", "missiles"},
                            Counter{"Guided", "textures/ammo_guided.png", "guidedMissiles"}}) {
        const Json* count = ts::test::FindDumped(dump, std::string("Canvas/GUI/") + c.name);
        const Json* sign = ts::test::FindDumped(dump, std::string("Canvas/GUI/") + c.name + "Icon");
        ASSERT_TRUE(count && sign) << c.name;
        EXPECT_EQ((*ts::test::DumpedComponent(*count, "Text"))["text"],
                  std::to_string(record[c.rounds].get<int>()))
            << c.name;
        EXPECT_TRUE((*sign)["activeInHierarchy"].get<bool>()) << c.name;
        EXPECT_EQ((*ts::test::DumpedComponent(*sign, "Image"))["sprite"], c.sign) << c.name;
        const float signRight = (*ts::test::DumpedComponent(*sign, "UiRect"))["offsetMax"][0];
        const float countLeft = (*ts::test::DumpedComponent(*count, "UiRect"))["offsetMin"][0];
        EXPECT_LE(signRight, countLeft) << c.name;
    }

    // The helicopter flies in the play area, clear of the ground, under its chase camera.
    const Json* player = ts::test::FindDumped(dump, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE((*player)["activeInHierarchy"].get<bool>());
    const Json* radar = ts::test::DumpedComponent(*player, "RadarSystem");
    ASSERT_NE(radar, nullptr);
    EXPECT_TRUE((*radar)["enabled"].get<bool>());
    EXPECT_FALSE((*ts::test::DumpedComponent(*ts::test::FindDumped(dump, "Play Area"),
                                             "PlayArea"))["outside"]
                     .get<bool>());
    EXPECT_EQ((*ts::test::DumpedComponent(*ts::test::FindDumped(dump, "Main Camera"),
                                          "CameraSmoothFollow"))["target"],
              "Player");
}

INSTANTIATE_TEST_SUITE_P(AllThirty, MissionScenes, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int m = info.param;
                             std::string map = kMaps[(m - 1) / 3];
                             std::erase(map, ' ');
                             return "Mission" + std::to_string(m) + "_" + map;
                         });

// Turned round to fly south out of the Sea map, thrust held all along.
struct EdgeCase {
    const char* name;
    double seconds;
    bool outside; // past the edge at the end, with the warning up
};

class PlayAreaEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PlayAreaEdge, TurnsAHelicopterFlyingStraightOutBackInside) {
    const EdgeCase& c = GetParam();
    const Json dump = Play(TS_TEST_FIXTURES "/mission/fly_out.jsonl", c.seconds);
    ASSERT_EQ(dump["scene"], "Sea");
    const Json* area =
        ts::test::DumpedComponent(*ts::test::FindDumped(dump, "Play Area"), "PlayArea");
    ASSERT_NE(area, nullptr);
    const float radius = (*area)["radius"].get<float>();
    const float margin = (*area)["margin"].get<float>();
    const auto p = (*ts::test::FindDumped(dump, "Player"))["position"].get<std::vector<float>>();
    const float distance = std::hypot(p[0], p[2]);
    EXPECT_EQ((*area)["outside"], c.outside);
    EXPECT_EQ((*ts::test::FindDumped(dump, "Canvas/EdgeWarning"))["active"], c.outside);
    EXPECT_LE(distance, radius + margin + 1.0f);
    if (c.outside) {
        EXPECT_GT(distance, radius);
        return;
    }
    EXPECT_LT(distance, radius);
    // Heading back towards the centre: the nose points within 30 degrees of it.
    const float heading =
        (*ts::test::FindDumped(dump, "Player"))["euler"][1].get<float>() * 3.14159265f / 180.0f;
    const float toCentre = std::atan2(-p[0], -p[2]);
    EXPECT_GT(std::cos(heading - toCentre), std::cos(30.0f * 3.14159265f / 180.0f));
}

INSTANTIATE_TEST_SUITE_P(FlyOut, PlayAreaEdge,
                         ::testing::Values(EdgeCase{"PastTheEdgeTheHudWarns", 7.5, true},
                                           EdgeCase{"ThenItFliesBackIn", 16.0, false}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             return info.param.name;
                         });

} // namespace
