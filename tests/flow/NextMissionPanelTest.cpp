/*
 * Follows the path from a cleared mission to the next: after the clear message, the Next button
 * swaps ClearedPanel for the NextMission panel, and Play there selects the following mission and
 * loads its scene. A second test opens the panel directly and checks that mission2setup hides it.
 */
#include "FlowTestKit.h"

#include "flow/NextMissionPanel.h"
#include "ui/Text.h"

TEST(NextMissionPanel, OffersTheMissionAfterTheClearedOne) {
    struct Case {
        int mission;
        int next; // 0: main menu only
        const char* scene;
    };
    // Mission 6 stays on the same map as 5, 7 is the first on another map, and 30 has no
    // successor.
    for (const Case& c : {Case{5, 6, "Desert"}, Case{6, 7, "ArabianCity"}, Case{30, 0, nullptr}}) {
        flow_test::FlowWorld w;
        GlobalEngine::selectedMission = c.mission;
        w.load("Desert");
        w.find("Canvas")->sendMessage("MissionClear");
        w.seconds(1.1f);
        w.call("Canvas/ClearedPanel/Box/Next", "Button", "Click");
        EXPECT_FALSE(w.shown("Canvas/ClearedPanel"));
        ASSERT_TRUE(w.shown("Canvas/NextMission"));
        EXPECT_EQ(w.gui().state, GameState::InGame);
        const auto& panel = *w.find("Canvas/NextMission")->getComponent<NextMissionPanel>();
        EXPECT_EQ(panel.nextMission, c.next);
        EXPECT_EQ(w.shown("Canvas/NextMission/Box/Play"), c.next != 0);
        EXPECT_TRUE(w.shown("Canvas/NextMission/Box/Menu"));
        // Play is hidden after the last mission and `scene` is null, so the steps below cannot
        // run.
        if (c.next == 0)
            continue;
        EXPECT_NE(panel.label->text.find(std::to_string(c.next)), std::string::npos);
        w.call("Canvas/NextMission/Box/Play", "Button", "Click");
        EXPECT_EQ(GlobalEngine::selectedMission, c.next);
        w.seconds(1.0f);
        EXPECT_EQ(w.engine().sceneName(), c.scene);
    }
}

TEST(NextMissionPanel, Mission2setupHidesIt) {
    flow_test::FlowWorld w;
    w.load("Desert");
    w.gui().PressedNextLevelLevelClear();
    ASSERT_TRUE(w.shown("Canvas/NextMission"));
    w.gui().mission2setup();
    EXPECT_FALSE(w.shown("Canvas/NextMission"));
}
