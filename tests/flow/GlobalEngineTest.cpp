/*
 * Checks the progress arithmetic through plain static calls, then the record the state dump
 * exposes, first on a new engine and again after a mission is chosen.
 */
#include "FlowTestKit.h"

#include "engine/StateDump.h"

struct ProgressCase {
    int mission;
    int progress;
    int expected;
};

TEST(GlobalEngine, ProgressAfterClearNeverFallsAndStopsAtThirty) {
    // The expected value is the larger of mission + 1 and the old progress, capped at 30: mission
    // 5 on 12 stays 12, a stored 40 drops to 30.
    for (const ProgressCase& c :
         {ProgressCase{1, 1, 2}, ProgressCase{5, 12, 12}, ProgressCase{29, 29, 30},
          ProgressCase{30, 30, 30}, ProgressCase{5, 40, 30}, ProgressCase{0, 0, 1}})
        EXPECT_EQ(GlobalEngine::ProgressAfterClear(c.mission, c.progress), c.expected)
            << "mission " << c.mission << " with progress " << c.progress;
}

TEST(GlobalEngine, UnlockedGroupsCountTheThresholdsReached) {
    // Values sit on both sides of a threshold: 25 gives eight groups, 26 the ninth.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},  {2, 1},  {4, 1},  {5, 2},
                                         {25, 8}, {26, 9}, {30, 9}, {40, 9}, {-3, 0}};
    for (const auto& [progress, groups] : cases)
        EXPECT_EQ(GlobalEngine::UnlockedGroups(progress), groups) << progress;
}

TEST(GlobalEngine, RecordStartsAsAtProgramStartAndIsDumped) {
    // FlowWorld resets GlobalEngine first, so earlier tests cannot alter these defaults.
    flow_test::FlowWorld w;
    const ts::Json record = ts::DumpState(w.engine())["records"]["GlobalEngine"];
    EXPECT_EQ(
        record,
        (ts::Json{
            {"soundOn", true}, {"musicSwitch", true}, {"maxLevel", 0}, {"selectedMission", 0}}));
    w.load("main menu");
    w.call("Canvas/MapPanel2/Mission5", "Button", "Click");
    w.frames(40);
    // The chosen mission travels through "Loading" into the mission scene.
    EXPECT_EQ(w.engine().sceneName(), "Desert");
    EXPECT_EQ(ts::DumpState(w.engine())["records"]["GlobalEngine"]["selectedMission"], 5);
}
