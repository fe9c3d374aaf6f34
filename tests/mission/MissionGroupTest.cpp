// The enemy groups of a map: the chosen mission's group wakes active, the others stay off.
#include "mission/MissionGroup.h"
#include "flow/GlobalEngine.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "platform/CoreTestKit.h"

#include <gtest/gtest.h>

namespace {

struct GroupCase {
    const char* name;
    int mission;
    const char* active; // the group expected active; "" for none
    int played;         // the selected mission after the wake
};

class MissionGroupTable : public ts::test::CoreTest,
                          public ::testing::WithParamInterface<GroupCase> {};

// "Enemies" with the groups of missions 4 to 6, each holding one enemy, all off in the file.
constexpr const char* kGroups = R"([{"name": "Enemies", "components": [{"type": "MissionGroup"}],
  "children": [
   {"name": "Mission 4", "active": false, "children": [{"name": "A", "tag": "Enemy"}]},
   {"name": "Mission 5", "active": false, "children": [{"name": "B", "tag": "Enemy"}]},
   {"name": "Mission 6", "active": false, "children": [{"name": "C", "tag": "AirEnemy"}]}]}])";

TEST_P(MissionGroupTable, ActivatesTheChosenMissionsGroupOnly) {
    const GroupCase& c = GetParam();
    GlobalEngine::selectedMission = c.mission;
    const std::vector<ts::Object*> roots = build(std::string(R"({"objects": )") + kGroups + "}");
    ASSERT_EQ(roots.size(), 1u);
    for (const char* group : {"Mission 4", "Mission 5", "Mission 6"}) {
        const ts::Object* o = scene().find(std::string("Enemies/") + group);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->activeInHierarchy(), std::string(group) == c.active) << group;
    }
    EXPECT_EQ(roots.front()->getComponent<MissionGroup>()->activeGroup, c.active);
    // Only the active group's enemy is found by tag, as the enemy count finds them.
    const size_t enemies =
        scene().findAllWithTag("Enemy").size() + scene().findAllWithTag("AirEnemy").size();
    EXPECT_EQ(enemies, 1u);
    EXPECT_EQ(GlobalEngine::selectedMission, c.played);
    GlobalEngine::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Missions, MissionGroupTable,
    ::testing::Values(GroupCase{"FirstOfTheMap", 4, "Mission 4", 4},
                      GroupCase{"Second", 5, "Mission 5", 5}, GroupCase{"Third", 6, "Mission 6", 6},
                      GroupCase{"OtherMapsMissionPlaysTheFirst", 1, "Mission 4", 1},
                      GroupCase{"NoBriefingPlaysTheFirst", 0, "Mission 4", 4}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

} // namespace
