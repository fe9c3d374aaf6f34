/*
 * Checks keyframe animation by building a one-object scene from JSON, stepping the engine in fixed
 * frames and reading the object's local transform. Most cases use a one-second clip that moves x
 * from 0 to 10, so x is ten times the clip time in seconds and can be worked out by hand. The
 * cases cover the end of a clip, looping, restart and stop, waiting for play(), an empty clip,
 * unsorted keyframes and a time scale of zero.
 */
#include "RenderTestKit.h"

#include "engine/Animation.h"

namespace ts::test {
namespace {

class AnimationTest : public RenderTest {
protected:
    // An object with an animation moving x from 0 to 10 and turning 90 degrees in one second.
    Animation& clip(bool loop, bool playOnAwake = true, const char* extra = "") {
        // `extra` lands before the first regular keyframe, so it must end with a comma.
        build(std::string(R"({"objects": [{"name": "Door", "components": [{"type": "Animation",
            "loop": )") +
              (loop ? "true" : "false") + R"(, "playOnAwake": )" +
              (playOnAwake ? "true" : "false") + R"(, "keyframes": [)" + extra + R"(
              {"time": 0, "position": [0, 0, 0]},
              {"time": 1, "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]}]}]}]})");
        return *engine->scene()->find("Door")->getComponent<Animation>();
    }
    Object& door() { return *engine->scene()->find("Door"); }
};

TEST_F(AnimationTest, PosesBetweenKeyframesAndStopsAtTheEnd) {
    struct Case {
        int frames; // of 0.05 s
        float x;
        float heading;
        bool playing;
    };
    Animation& a = clip(false);
    // Frame counts run from the start of the clip: 5 * 0.05 = 0.25 s gives x = 2.5 and a quarter
    // of 90 degrees. At 20 frames the clip ends and holds its last pose.
    const Case cases[] = {{5, 2.5f, 22.5f, true},
                          {10, 5.0f, 45.0f, true},
                          {19, 9.5f, 85.5f, true},
                          {20, 10.0f, 90.0f, false},
                          {30, 10.0f, 90.0f, false}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        frames(c.frames - run, 0.05f);
        run = c.frames;
        EXPECT_NEAR(door().localPosition().x, c.x, kNear);
        EXPECT_NEAR(door().localEulerAngles().y, c.heading, 1e-2f);
        EXPECT_EQ(a.isPlaying(), c.playing);
    }
    EXPECT_NEAR(door().localScale().x, 2.0f, kTight);
}

TEST_F(AnimationTest, LoopWrapsAndPlayRestarts) {
    Animation& a = clip(true);
    frames(25, 0.05f); // 1.25 s: a quarter into the second lap
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(door().localPosition().x, 2.5f, kNear);
    // Restarts from zero: two frames give 0.1 s and x = 1, where carrying on from 1.25 s would
    // give 3.5.
    a.play();
    frames(2, 0.05f);
    EXPECT_NEAR(door().localPosition().x, 1.0f, kNear);
    a.stop();
    frames(5, 0.05f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_NEAR(door().localPosition().x, 1.0f, kNear);
}

TEST_F(AnimationTest, WaitsForPlayWhenNotPlayingOnAwake) {
    Animation& a = clip(false, false);
    frames(5, 0.05f);
    EXPECT_FALSE(a.isPlaying());
    // Compared exactly, as a clip that has not played leaves the position untouched.
    EXPECT_EQ(door().localPosition().x, 0.0f);
    a.play();
    EXPECT_TRUE(a.isPlaying());
    frames(10, 0.05f);
    EXPECT_NEAR(door().localPosition().x, 5.0f, kNear);
}

// playOnAwake is set, so the lack of keyframes alone keeps it from playing.
TEST_F(AnimationTest, ClipWithoutKeyframesNeverPlays) {
    build(
        R"({"objects": [{"name": "Empty", "components": [{"type": "Animation", "playOnAwake": true}]}]})");
    Animation* a = engine->scene()->find("Empty")->getComponent<Animation>();
    EXPECT_FALSE(a->isPlaying());
    frames(3);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, KeyframesOutOfOrderAreSortedWithAWarning) {
    // A late keyframe written first: without sorting the clip would end at once.
    clip(false, true, R"({"time": 2, "position": [20, 0, 0]},)");
    EXPECT_TRUE(
        Log::Contains(LogLevel::Warning, "Door: Animation: keyframes are not in time order"));
    frames(30, 0.05f); // 1.5 s: half way from the 1 s keyframe to the 2 s one
    EXPECT_NEAR(door().localPosition().x, 15.0f, kNear);
}

TEST_F(AnimationTest, TimeScaleZeroHoldsTheClip) {
    Animation& a = clip(false);
    frames(4, 0.05f);
    engine->setTimeScale(0.0f);
    // Unscaled, these 40 frames would be 2 s and end the clip; it stays at 4 * 0.05 = 0.2 s, still
    // playing.
    frames(40, 0.05f);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(door().localPosition().x, 2.0f, kNear);
}

} // namespace
} // namespace ts::test
