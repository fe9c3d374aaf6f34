// The enemy counter: counts by the two enemy tags every interval, shows the count, and clears
// the mission once, with the radar switched off.
#include "CaseName.h"
#include "mission/MissionTestKit.h"

#include "mission/LeaveEnemy.h"
#include "mission/RadarSystem.h"

#include "flow/FlowTestKit.h"

#include "engine/TypeRegistry.h"
#include "ui/Text.h"

namespace mission_test {

// Runs the enemy counter on small JSON-built scenes and finally in the real "Sea" scene.
// Registering ClearProbe makes its message handler and tally known to the engine by name, so a
// Canvas built from JSON can carry it and stand in for the game's own receiver. The small-scene
// tests build a world, step it in frames of 0.02 s and then read the outcome; time moves only
// through those steps, so frame counts translate directly into seconds. The last test goes through
// the game flow instead, where the clear also has to reach the stored progress.
TS_COMPONENT(ClearProbe) {
    t.field("clears", &ClearProbe::clears);
    t.message("MissionClear", &ClearProbe::MissionClear);
}

namespace {

// "Canvas" answers the clear, "Player" carries the radar, "Counter" the counter with its panel
// and text; `enemies` are extra objects (JSON, comma-led) placed after them.
void BuildMission(MissionWorld& w, const std::string& enemies) {
    // The closing bracket is added after the extra objects, so an empty string still gives a valid
    // array. The name Canvas matters: the counter looks up its receiver under it.
    w.build(R"([{"name": "Canvas", "components": [{"type": "ClearProbe"}], "children": [
                  {"name": "EnemyPanel", "children": [
                    {"name": "Count", "components": [{"type": "Text"}]}]}]},
                {"name": "Player", "components": [
                  {"type": "RadarSystem", "targetIcons": ["textures/blip16x8.png"],
                   "targetTags": ["Enemy", "AirEnemy"]}]},
                {"name": "Counter", "components": [
                  {"type": "LeaveEnemy", "counterPanel": "Canvas/EnemyPanel",
                   "countText": "Canvas/EnemyPanel/Count"}]})" +
            enemies + "]");
}

// Looks everything up anew on each call, so values are those of the latest frame. It needs the
// objects of BuildMission to exist, as results are dereferenced unchecked, and it must not outlive
// the world it refers to.
struct Watch {
    MissionWorld& w;
    LeaveEnemy* counter() { return w.component<LeaveEnemy>("Counter"); }
    int clears() { return w.component<ClearProbe>("Canvas")->clears; }
    std::string text() {
        return w.scene().find("Canvas/EnemyPanel/Count")->getComponent<ts::Text>()->text;
    }
    bool radarOn() { return w.component<RadarSystem>("Player")->enabled(); }
    bool panelShown() { return w.scene().find("Canvas/EnemyPanel")->activeSelf(); }
};

struct CountCase {
    const char* name;
    const char* enemies;
    int remaining; // after three seconds
    bool cleared;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaveEnemyCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(LeaveEnemyCount, CountsBothTagsAndClearsOnlyWhenNoneIsLeft) {
    const CountCase& c = GetParam();
    MissionWorld w;
    BuildMission(w, c.enemies);
    Watch watch{w};
    w.frames(1);
    EXPECT_EQ(watch.clears(), c.cleared ? 1 : 0) << "the first frame decides an empty mission";
    // With the first frame this makes 3.02 s, enough for repeated counts, so the second check of
    // the tally also proves that a clear is not sent again.
    w.frames(150);
    EXPECT_EQ(watch.counter()->remainingEnemies, c.remaining);
    EXPECT_EQ(watch.text(), "  " + std::to_string(c.remaining));
    EXPECT_EQ(watch.clears(), c.cleared ? 1 : 0);
    EXPECT_EQ(watch.counter()->cleared, c.cleared);
    EXPECT_EQ(watch.radarOn(), !c.cleared);
    EXPECT_EQ(watch.panelShown(), !c.cleared);
}

// GroundAndAir has two Enemy objects and one AirEnemy, so 3 remain and the text is "  3". In the
// last case the Truck has a counted tag but is inactive, while Rock and Shot are active under
// other tags: 0 remain and the mission clears.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LeaveEnemyCount,
    ::testing::Values(
        CountCase{"NoEnemies", "", 0, true},
        CountCase{"OneAirEnemy", R"(, {"name": "Drone", "tag": "AirEnemy"})", 1, false},
        CountCase{"GroundAndAir",
                  R"(, {"name": "Truck", "tag": "Enemy"}, {"name": "Boat", "tag": "Enemy"},
                     {"name": "Heli", "tag": "AirEnemy"})",
                  3, false},
        CountCase{"InactiveAndOtherTagsDoNotCount",
                  R"(, {"name": "Truck", "tag": "Enemy", "active": false},
                     {"name": "Rock", "tag": "Terrain"}, {"name": "Shot", "tag": "bullet"})",
                  0, true}),
    ts::test::CaseName());

TEST(LeaveEnemy, TheLastEnemyGoneJustAfterACountClearsAtTheNextCount) {
    MissionWorld w;
    BuildMission(w, R"(, {"name": "Truck", "tag": "Enemy"})");
    Watch watch{w};
    // The field stays 0 until the first per-frame count, so the loop ends on the very frame of
    // that count.
    while (watch.counter()->lastCountTime == 0.0f)
        w.frames(1);
    const double counted = w.now();
    EXPECT_GT(counted, 1.0) << "the first per-frame count waits for the interval";
    w.frames(10); // 0.2 s
    w.scene().destroy(w.scene().find("Truck"));
    const double gone = w.now();
    // The time limit ends the loop even if no clear arrives; the check below then fails instead of
    // the test hanging.
    while (watch.clears() == 0 && w.now() < gone + 3.0)
        w.frames(1);
    EXPECT_EQ(watch.clears(), 1);
    // Counts are 1 s apart and 0.2 s had passed when the Truck went, leaving 0.8 s. The tolerance
    // allows for a count landing one 0.02 s frame off.
    EXPECT_NEAR(w.now() - gone, 0.8, 0.03);
    EXPECT_EQ(watch.text(), "  0");
}

TEST(LeaveEnemy, AfterTheClearCountsGoOnAndNothingMoreIsSent) {
    MissionWorld w;
    BuildMission(w, "");
    Watch watch{w};
    w.frames(1);
    ASSERT_EQ(watch.clears(), 1);
    for (const char* name : {"Late 1", "Late 2"})
        w.scene().createObject(name)->setTag("AirEnemy");
    // 1.2 s is longer than the interval, so at least one count falls within it.
    w.frames(60);
    EXPECT_EQ(watch.counter()->remainingEnemies, 2);
    // The text is still updated although the clear has hidden its panel.
    EXPECT_EQ(watch.text(), "  2");
    for (const char* name : {"Late 1", "Late 2"})
        w.scene().destroy(w.scene().find(name));
    w.frames(60);
    EXPECT_EQ(watch.text(), "  0");
    EXPECT_EQ(watch.clears(), 1);
    EXPECT_FALSE(ts::Log::Contains(ts::LogLevel::Error, ""));
}

TEST(LeaveEnemy, AClearWithoutCanvasIsLoggedAndAMissingPlayerIsSkipped) {
    MissionWorld w;
    w.build(R"([{"name": "Counter", "components": [{"type": "LeaveEnemy"}]}])");
    w.frames(1);
    // The flag is set even though nobody could receive the message.
    EXPECT_TRUE(w.component<LeaveEnemy>("Counter")->cleared);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error, "no object 'Canvas'"));
}

TEST(LeaveEnemy, InTheMissionSceneAClearAfterAFailureStillRaisesTheProgress) {
    flow_test::FlowWorld w;
    // Set before loading, because the enemy group reads the selected mission when the scene wakes.
    GlobalEngine::selectedMission = 1;
    GlobalEngine::maxLevel = 1;
    w.load("Sea");
    w.gui().MissionFail();
    // Finds only active objects, so the groups of the map's other missions are left alone, and
    // they do not count either.
    for (const char* tag : {"Enemy", "AirEnemy"})
        for (ts::Object* enemy : w.scene().findAllWithTag(tag))
            w.scene().destroy(enemy);
    w.seconds(2.5); // the next count, then the clear sequence's second
    EXPECT_TRUE(w.scene().find("Enemy Counter")->getComponent<LeaveEnemy>()->cleared);
    EXPECT_FALSE(w.shown("Canvas/EnemyCount"));
    EXPECT_FALSE(w.scene().find("Player")->getComponent<RadarSystem>()->enabled());
    EXPECT_TRUE(w.shown("Canvas/ClearedPanel"));
    // Clearing mission 1 with a highest level of 1 stores 2, despite the failure before it.
    EXPECT_EQ(w.pref("MaxLevel"), 2);
}

} // namespace
} // namespace mission_test
