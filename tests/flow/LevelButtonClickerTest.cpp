/*
 * Exercises a button component that settles its target scene when it starts and, on a click,
 * stores a level value, plays a sound if enabled and requests the load. The load completes in the
 * next frame, so tests run one before checking where they ended up.
 */
#include "FlowTestKit.h"

#include "audio/AudioPlayer.h"
#include "engine/SceneFile.h"
#include "flow/LevelButtonClicker.h"
#include "services/AppServices.h"
#include "ui/Image.h"

namespace {
// Needs a loaded scene that has Canvas/Back, since neither lookup is checked for null.
LevelButtonClicker& Clicker(flow_test::FlowWorld& w) {
    return *w.find("Canvas/Back")->getComponent<LevelButtonClicker>();
}
} // namespace

TEST(LevelButtonClicker, LevelNumberPicksTheScene) {
    struct Case {
        int levelNumber;
        const char* configured;
        const char* expected;
    };
    // Numbers 1 and 2 override the configured name, so 1 with "Desert" becomes "Level1"; 0 and 7
    // keep it.
    for (const Case& c : {Case{1, "Desert", "Level1"}, Case{2, "Desert", "Level2"},
                          Case{0, "main menu", "main menu"}, Case{7, "Desert", "Desert"}}) {
        flow_test::FlowWorld w;
        ASSERT_EQ(w.engine().loadScene("Level2"), "");
        std::string error;
        ts::Object* button = ts::SceneBuilder(w.engine(), w.scene())
                                 .addObject({{"name", "Button"},
                                             {"components",
                                              {{{"type", "LevelButtonClicker"},
                                                {"levelNumber", c.levelNumber},
                                                {"sceneName", c.configured}}}}},
                                            "test", error);
        ASSERT_NE(button, nullptr) << error;
        w.frames(1); // starts
        EXPECT_EQ(button->getComponent<LevelButtonClicker>()->sceneName, c.expected)
            << c.levelNumber;
    }
}

TEST(LevelButtonClicker, LoadLevelStoresPlaysAndLoads) {
    // The value is both the setting and the expected count of one-shots.
    for (const int soundfx : {0, 1}) {
        flow_test::FlowWorld w;
        w.engine().prefs().writeInt("soundfx", soundfx);
        w.load("Level1");
        Clicker(w).levelValue = 4;
        w.call("Canvas/Back", "Button", "Click");
        EXPECT_EQ(w.find("Canvas/Back")->getComponent<ts::AudioPlayer>()->oneShotsPlaying(),
                  soundfx);
        EXPECT_EQ(w.pref("currentLevel"), 4);
        // Has to be checked before the next frame, which finishes the load and clears the busy
        // state.
        EXPECT_TRUE(ts::AppServices::Of(w.engine()).busy());
        w.frames(1);
        EXPECT_EQ(w.engine().sceneName(), "main menu");
        EXPECT_FALSE(ts::AppServices::Of(w.engine()).busy()) << "the spinner ends with the load";
    }
}

TEST(LevelButtonClicker, AMissingSceneLoadsNothing) {
    flow_test::FlowWorld w;
    w.load("Level1");
    // Set after the first frame, so the choice made at start cannot replace it.
    Clicker(w).sceneName = "No Such Level";
    Clicker(w).LoadLevel();
    w.frames(1);
    EXPECT_EQ(w.engine().sceneName(), "Level1");
    // No load follows to end the spinner, so it must not stay on.
    EXPECT_FALSE(ts::AppServices::Of(w.engine()).busy());
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Warning, "no scene 'No Such Level'"));
}

TEST(LevelButtonClicker, HoverSwapsTheSprite) {
    flow_test::FlowWorld w;
    w.load("Level1");
    const ts::Image* image = w.find("Canvas/Back")->getComponent<ts::Image>();
    // The handlers are called directly and swap the sprite at once, with no frame in between.
    Clicker(w).onPointerEnter();
    EXPECT_EQ(image->sprite.path, "textures/button_hover.png");
    Clicker(w).onPointerExit();
    EXPECT_EQ(image->sprite.path, "textures/button.png");
}
