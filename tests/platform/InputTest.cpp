// Input edges: the back key (Escape, or the device's AC Back) reads as released for the frame
// it went up in only; fingers that lift stay listed for that frame.
#include "engine/Input.h"

#include <gtest/gtest.h>

using namespace ts;

TEST(Input, TheBackKeyIsReleasedForOneFrame) {
    struct Case {
        const char* key;
        bool pressFirst;
        bool back;
    };
    const Case cases[] = {
        {"Escape", true, true},
        {"AC Back", true, true},
        {"AC Back", false, true}, // phones may report only the release
        {"Return", true, false},
    };
    for (const Case& c : cases) {
        Input in;
        in.beginFrame();
        if (c.pressFirst) {
            in.keyDown(c.key);
            EXPECT_FALSE(in.backKeyReleased()) << c.key << ": down is not a release";
            in.beginFrame();
        }
        in.keyUp(c.key);
        EXPECT_EQ(in.backKeyReleased(), c.back) << c.key;
        EXPECT_TRUE(in.keyReleasedThisFrame(c.key) || !c.pressFirst);
        in.beginFrame();
        EXPECT_FALSE(in.backKeyReleased()) << c.key << ": only in the frame it went up";
    }
}

TEST(Input, ALiftedFingerIsListedForItsLastFrameThenDropped) {
    Input in;
    in.beginFrame();
    in.fingerDown(5, {10, 20});
    ASSERT_EQ(in.fingers().size(), 1u);
    EXPECT_TRUE(in.fingers()[0].began);
    in.beginFrame();
    EXPECT_FALSE(in.fingers()[0].began);
    in.fingerUp(5, {12, 22});
    ASSERT_EQ(in.fingers().size(), 1u);
    EXPECT_TRUE(in.fingers()[0].ended);
    EXPECT_EQ(in.fingers()[0].position, Vec2(12, 22));
    in.beginFrame();
    EXPECT_TRUE(in.fingers().empty());
}
