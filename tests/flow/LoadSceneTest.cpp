/*
 * Checks how the selected mission number decides the scene, the texts and the progress bar of the
 * Loading screen. Each test that runs the game sets GlobalEngine::selectedMission before loading
 * "Loading", then steps frames or seconds and reads the engine, the canvas or the log. Missions 1
 * to 30 map to ten scenes, three missions in a row each; 0 and 31 lie just outside that range and
 * load nothing.
 */
#include "CaseName.h"
#include "FlowTestKit.h"

#include "flow/LoadScene.h"
#include "ui/Image.h"
#include "ui/Text.h"

struct SceneCase {
    int mission;
    const char* scene; // "" loads nothing
};
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << "mission " << c.mission;
}

class LoadSceneTable : public ::testing::TestWithParam<SceneCase> {};

TEST_P(LoadSceneTable, LoadsTheMissionsScene) {
    const SceneCase& c = GetParam();
    EXPECT_EQ(LoadScene::SceneForMission(c.mission), c.scene);
    flow_test::FlowWorld w;
    GlobalEngine::selectedMission = c.mission;
    w.load("Loading");
    w.seconds(1.0f);
    // An empty scene name means no load follows, so after the same second the engine must still be
    // in "Loading".
    EXPECT_EQ(w.engine().sceneName(), *c.scene ? c.scene : "Loading");
}

INSTANTIATE_TEST_SUITE_P(Missions, LoadSceneTable,
                         ::testing::Values(SceneCase{0, ""}, SceneCase{1, "Sea"},
                                           SceneCase{3, "Sea"}, SceneCase{4, "Desert"},
                                           SceneCase{30, "DarkOcean 1"}, SceneCase{31, ""}),
                         ts::test::CaseName());

TEST(LoadScene, EveryMissionHasItsMapInOrder) {
    const char* maps[] = {"Sea",   "Desert",   "ArabianCity", "Snow",   "DarkOcean",
                          "Sea 1", "Desert 1", "Sea 2",       "Snow 1", "DarkOcean 1"};
    // Integer division groups the missions in threes: 1 to 3 give index 0, 4 gives 3 / 3 = 1, and
    // 30 gives 29 / 3 = 9, the last entry.
    for (int mission = 1; mission <= 30; ++mission)
        EXPECT_EQ(LoadScene::SceneForMission(mission), maps[(mission - 1) / 3]) << mission;
}

TEST(LoadScene, ShowsTheMapAndFillsTheBarBeforeLoading) {
    flow_test::FlowWorld w;
    GlobalEngine::selectedMission = 11;
    w.load("Loading");
    EXPECT_EQ(w.find("Canvas/MapName")->getComponent<ts::Text>()->text, "Snow\nMission 11");
    const ts::Image* bar = w.find("Canvas/Progress/Fill")->getComponent<ts::Image>();
    // Copied now, because `bar` points at the live image, whose fillAmount changes as the frames
    // run.
    const float early = bar->fillAmount;
    w.frames(6);
    EXPECT_GT(bar->fillAmount, early);
    EXPECT_LT(bar->fillAmount, 1.0f);
    EXPECT_EQ(w.engine().sceneName(), "Loading");
    w.seconds(0.5f);
    EXPECT_EQ(w.engine().sceneName(), "Snow");
}

TEST(LoadScene, AMissionWithoutASceneIsLogged) {
    flow_test::FlowWorld w;
    GlobalEngine::selectedMission = 31;
    w.load("Loading");
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error, "mission 31 has no scene"));
}

// The Loading screen's briefing line says what the chosen mission asks the player to destroy.
struct BriefingCase {
    const char* name;
    int mission;
    const char* mentions; // a word the line must hold; "" for no line at all
};

class BriefingLineTable : public ::testing::TestWithParam<BriefingCase> {};

TEST_P(BriefingLineTable, ShowsTheMissionsBriefing) {
    const BriefingCase& c = GetParam();
    flow_test::FlowWorld w;
    GlobalEngine::selectedMission = c.mission;
    w.load("Loading");
    w.frames(1);
    const std::string line = w.find("Canvas/Briefing")->getComponent<ts::Text>()->text;
    // Needs its own branch: find("") succeeds on any string, so the word check below would prove
    // nothing here.
    if (!*c.mentions) {
        EXPECT_EQ(line, "");
        return;
    }
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(line.rfind("Destroy ", 0), 0u) << line;
    EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Missions, BriefingLineTable,
                         ::testing::Values(BriefingCase{"FirstAtSea", 1, "patrol boats"},
                                           BriefingCase{"DesertTrucks", 4, "trucks"},
                                           BriefingCase{"CityRooftops", 8, "soldiers"},
                                           BriefingCase{"LastWithCarrierJets", 30,
                                                        "the carrier and the 3 jets on its deck"},
                                           BriefingCase{"NoMission", 0, ""}),
                         [](const ::testing::TestParamInfo<BriefingCase>& info) {
                             // Becomes the suffix of the test's name, so each must be unique and
                             // hold only letters, digits or underscores.
                             return info.param.name;
                         });
