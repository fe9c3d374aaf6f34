/*
 * Builds a scene holding one LoadMainMenu component from JSON, activates it and expects the engine
 * to be in "main menu" one frame later.
 */
#include "FlowTestKit.h"

#include "engine/SceneFile.h"

TEST(LoadMainMenu, LoadsTheMainMenuWhenItStarts) {
    flow_test::FlowWorld w;
    w.load("Level1");
    std::vector<ts::Object*> roots;
    const ts::Json doc = ts::Json::parse(R"({"objects": [{"name": "Boot",
        "components": [{"type": "LoadMainMenu"}]}]})");
    ASSERT_EQ(ts::SceneBuilder(w.engine(), w.scene()).buildSceneJson(doc, "test", roots), "");
    w.scene().activateNewObject(roots.front());
    w.frames(1);
    EXPECT_EQ(w.engine().sceneName(), "main menu");
}
