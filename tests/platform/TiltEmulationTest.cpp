// The desktop tilt: keys, stick and mouse tilt the emulated accelerometer, smoothed, and it
// settles back on neutral when released; a real sensor or a scripted tilt is left alone.
#include "UiTestKit.h"

#include "ui/TiltEmulation.h"
#include "ui/UiSystem.h"

#include <functional>

using namespace ts;
using ui_test::UiWorld;

namespace {

// Holds keys, the stick or the mouse in a UiWorld, runs frames so that the smoothing can act, and
// reads the result back from the input's acceleration(). Building a TouchControls object first
// puts the world in flight; without it the arrow keys must not tilt. Results are compared with
// this neutral vector, one g along -z, or with the limit the tilt itself reports.
const Vec3 kNeutral{0.0f, 0.0f, -1.0f};

// In flight (a touch-control layer on) the arrows tilt; in menus they move the focus.
void StartFlight(UiWorld& w) {
    w.build({{"name", "_Touch Controller"},
             {"components", Json::array({{{"type", "TouchControls"}}})}});
}

// Read from the running system, so the expectations follow its limit instead of repeating a
// number.
float MaxTilt(UiWorld& w) {
    return UiSystem::Of(w.engine()).tilt().maxTilt;
}

} // namespace

TEST(TiltEmulation, HeldInputTiltsTowardsItsSide) {
    struct Case {
        const char* name;
        std::function<void(Input&)> hold;
        // Right is positive x and tipping forward is positive y; 0 means that axis stays level.
        int x, y; // expected signs
    };
    const Case cases[] = {
        {"Right", [](Input& in) { in.keyDown("Right"); }, 1, 0},
        {"A", [](Input& in) { in.keyDown("A"); }, -1, 0},
        {"Up tips forward", [](Input& in) { in.keyDown("Up"); }, 0, 1},
        {"Down", [](Input& in) { in.keyDown("Down"); }, 0, -1},
        {"Left and Right cancel",
         [](Input& in) {
             in.keyDown("Left");
             in.keyDown("Right");
         },
         0, 0},
        {"stick right",
         [](Input& in) {
             in.setLeftStick({0.8f, 0.0f});
         },
         1, 0},
        {"stick pushed up",
         [](Input& in) {
             // Stick y grows downwards, so pushing up is negative here and yet must give a
             // positive y tilt.
             in.setLeftStick({0.0f, -0.8f});
         },
         0, 1},
        {"stick in its dead zone",
         [](Input& in) {
             in.setLeftStick({0.1f, 0.1f});
         },
         0, 0},
        {"mouse without the toggle",
         [](Input& in) {
             // On an 800 x 480 screen this is far right at mid height, so it would tilt in x alone
             // if the toggle were on.
             in.setMouse({790, 240}, true);
         },
         0, 0},
        {"mouse toggled, at the right edge",
         [](Input& in) {
             // M stays down for all the frames that follow, and that must count as a single
             // toggle.
             in.keyDown("M");
             in.setMouse({790, 240}, true);
         },
         1, 0},
        {"mouse toggled, above the centre",
         [](Input& in) {
             in.keyDown("M");
             in.setMouse({400, 20}, true);
         },
         0, 1},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps held keys and the M toggle from leaking into the next
        // one.
        UiWorld w;
        StartFlight(w);
        c.hold(w.input());
        w.frames(60);
        const Vec3 a = w.input().acceleration();
        // Anything within kClose of zero counts as level, so a tiny remainder is not taken for a
        // tilt.
        const auto sign = [](float v) {
            return v > ts::test::kClose ? 1 : v < -ts::test::kClose ? -1 : 0;
        };
        EXPECT_EQ(sign(a.x), c.x) << c.name;
        EXPECT_EQ(sign(a.y), c.y) << c.name;
        // Tilting turns gravity without changing its length: with x at 0.6, z must shrink to -0.8.
        EXPECT_NEAR(glm::length(a), 1.0f, ts::test::kClose) << c.name << ": a tilt stays one g";
        EXPECT_LE(std::abs(a.x), MaxTilt(w) + ts::test::kClose);
    }
}

TEST(TiltEmulation, SmoothsTowardsTheHeldTiltAndSettlesOnNeutralWhenReleased) {
    UiWorld w;
    StartFlight(w);
    w.input().keyDown("Right");
    std::vector<float> rising;
    for (int i = 0; i < 90; ++i) {
        w.frames();
        rising.push_back(w.input().acceleration().x);
    }
    EXPECT_GT(rising.front(), 0.0f);
    EXPECT_LT(rising.front(), 0.5f * MaxTilt(w)) << "one frame moves only part of the way";
    // The tilt may pause but must not fall back while the key is held.
    for (size_t i = 1; i < rising.size(); ++i)
        EXPECT_GE(rising[i], rising[i - 1]);
    EXPECT_NEAR(rising.back(), MaxTilt(w), 0.01f * MaxTilt(w));

    w.input().keyUp("Right");
    float last = rising.back();
    for (int i = 0; i < 120; ++i) {
        w.frames();
        EXPECT_LE(w.input().acceleration().x, last);
        last = w.input().acceleration().x;
    }
    // The comparison is exact: a smoothing that only kept closing part of the gap could leave a
    // small remainder and fail here.
    EXPECT_EQ(w.input().acceleration(), kNeutral);
}

// StartFlight is not called, so this world counts as a menu.
TEST(TiltEmulation, ArrowKeysDoNotTiltInMenusButTheOtherSourcesDo) {
    UiWorld w;
    w.input().keyDown("Right");
    w.frames(30);
    EXPECT_EQ(w.input().acceleration(), kNeutral);
    // Right is still held and still ignored; the tilt measured next comes from D.
    w.input().keyDown("D");
    w.frames(30);
    EXPECT_GT(w.input().acceleration().x, 0.0f);
}

TEST(TiltEmulation, ASensorOrAScriptedTiltIsLeftAlone) {
    const Vec3 scripted{0.2f, -0.1f, -0.97f};
    {
        UiWorld w;
        StartFlight(w);
        w.input().setAcceleration(scripted);
        w.frames(30);
        EXPECT_EQ(w.input().acceleration(), scripted) << "nothing held: the script's tilt holds";
    }
    {
        UiWorld w;
        StartFlight(w);
        // With the sensor flag set, the held key must not change the vector, although in flight it
        // would otherwise tilt right.
        w.input().setHasSensor(true);
        w.input().setAcceleration(scripted);
        w.input().keyDown("Right");
        w.frames(30);
        EXPECT_EQ(w.input().acceleration(), scripted) << "a device sensor wins over the keys";
    }
}

TEST(TiltEmulation, AccelerationOfATilt) {
    EXPECT_EQ(TiltEmulation::ToAcceleration({0, 0}), kNeutral);
    const Vec3 a = TiltEmulation::ToAcceleration({0.6f, 0.0f});
    EXPECT_FLOAT_EQ(a.z, -0.8f);
    // 1 - 1 - 1 is negative and has no real square root, so z must stop at zero instead of
    // becoming NaN. -0.0f equals 0.0f, so either sign passes.
    EXPECT_EQ(TiltEmulation::ToAcceleration({1, 1}).z, -0.0f) << "beyond one g it lies flat";
}

// The mouse tilt shows where it is level: a marker at its neutral point while it is on in
// flight, and the pointer resting on the marker leaves the helicopter level.
TEST(TiltEmulation, MouseTiltMarksItsNeutralPointInFlight) {
    struct Case {
        const char* name;
        bool flight;
        int toggles; // taps of M
        bool marked;
    };
    for (const Case& c :
         {Case{"off", true, 0, false}, Case{"on in flight", true, 1, true},
          Case{"toggled off again", true, 2, false}, Case{"on in menus", false, 1, false}}) {
        SCOPED_TRACE(c.name);
        // Two sizes show that the neutral point follows the screen's centre: (400, 240) on the
        // first, (960, 540) on the second.
        for (const Vec2 screen : {Vec2{800, 480}, Vec2{1920, 1080}}) {
            UiWorld w(static_cast<int>(screen.x), static_cast<int>(screen.y));
            if (c.flight)
                StartFlight(w);
            // Press and release get a frame each, so two taps are seen as two separate presses and
            // switch the mouse tilt back off.
            for (int i = 0; i < c.toggles; ++i) {
                w.input().keyDown("M");
                w.frames();
                w.input().keyUp("M");
                w.frames();
            }
            int atCentre = 0;
            Vec2 marker{0.0f};
            // Other circles may be on screen, so the marker is recognised by its place: the
            // midpoint of two opposite corners must lie within a pixel of the centre.
            for (const GuiQuad& q : w.quads(Gui::kCircleTexture)) {
                const Vec2 middle = (q.corners[0] + q.corners[2]) * 0.5f;
                if (glm::distance(middle, screen * 0.5f) < 1.0f) {
                    ++atCentre;
                    marker = middle;
                }
            }
            // More than zero is enough, since the marker may be drawn with several circles.
            EXPECT_EQ(atCentre > 0, c.marked) << screen.x << " wide";
            if (!c.marked)
                continue;
            // The pointer on the marker: no tilt.
            w.input().setMouse(marker, true);
            w.frames(30);
            EXPECT_NEAR(w.input().acceleration().x, 0.0f, ts::test::kClose);
            EXPECT_NEAR(w.input().acceleration().y, 0.0f, ts::test::kClose);
        }
    }
}
