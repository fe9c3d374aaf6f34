/*
 * Builds a manager over three pairs of panels in a loaded level, sets its static pair flags and
 * reads back which panels are still active one frame later. With no flag set all six stay shown.
 * Otherwise one pair stays and the other two are hidden, and C wins when A is set as well.
 */
#include "FlowTestKit.h"

#include "engine/SceneFile.h"
#include "flow/UImanager.h"

TEST(UImanager, LastSetFlagShowsItsPair) {
    struct Case {
        bool a, b, c;
        std::string shown; // panels A1 A2 B1 B2 C1 C2: '1' shown
    };
    for (const Case& c : {Case{false, false, false, "111111"}, Case{true, false, false, "110000"},
                          Case{false, true, false, "001100"}, Case{true, false, true, "000011"}}) {
        flow_test::FlowWorld w;
        w.load("Level1");
        const ts::Json doc = ts::Json::parse(R"({"objects": [
            {"name": "A1"}, {"name": "A2"}, {"name": "B1"},
            {"name": "B2"}, {"name": "C1"}, {"name": "C2"},
            {"name": "Manager", "components": [{"type": "UImanager",
             "panelPairA": ["A1", "A2"], "panelPairB": ["B1", "B2"],
             "panelPairC": ["C1", "C2"]}]}]})");
        std::vector<ts::Object*> roots;
        ASSERT_EQ(ts::SceneBuilder(w.engine(), w.scene()).buildSceneJson(doc, "test", roots), "");
        for (ts::Object* r : roots)
            w.scene().activateNewObject(r);
        UImanager::showPairA = c.a;
        UImanager::showPairB = c.b;
        UImanager::showPairC = c.c;
        w.frames(1);
        // The flags are static and outlive this world, so they are cleared before the check, or
        // later tests in the process would inherit them.
        UImanager::showPairA = UImanager::showPairB = UImanager::showPairC = false;
        std::string shown;
        for (ts::Object* r : roots)
            if (r->name() != "Manager")
                shown += r->activeSelf() ? '1' : '0';
        EXPECT_EQ(shown, c.shown);
    }
}
