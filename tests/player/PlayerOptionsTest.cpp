// The player's options: each kept under its own key across a restart, out-of-range values
// brought back, and the steering tilt they give (the defaults give the raw tilt unchanged).

#include "player/PlayerOptions.h"

#include "CaseName.h"
#include "engine/Prefs.h"
#include "platform/CoreTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

// A row pairs an edit with the test that recognises it. holds has to be false for freshly loaded
// defaults, otherwise the row would pass even if nothing were stored.
struct StoreCase {
    const char* name;
    std::function<void(PlayerOptions&)> change;
    std::function<bool(const PlayerOptions&)> holds;
};
// Prints the row by its name; without it GoogleTest would fall back to dumping the bytes of the
// two std::function members.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerOptionsStore : public ::testing::TestWithParam<StoreCase> {};

// Runs the whole round trip: load the defaults, edit one option, store, close the file, then load
// into a new object from a second Prefs on the same path. Only the file links the two halves.
TEST_P(PlayerOptionsStore, AChangedOptionSurvivesARestart) {
    const StoreCase& c = GetParam();
    const std::string path = ts::test::TempDir() + "/prefs.db";
    {
        // The inner scope destroys this Prefs before the path is opened again, which stands in for
        // the restart. Without it the second half would read while the first store was still open.
        ts::Prefs prefs(path);
        PlayerOptions o = PlayerOptions::Load(prefs);
        // Proves that the edit makes a difference. It needs a file with no earlier value for the
        // option, so rows must not share stored state.
        EXPECT_FALSE(c.holds(o)) << "the default already holds";
        c.change(o);
        o.store(prefs);
    }
    ts::Prefs reopened(path);
    EXPECT_TRUE(c.holds(PlayerOptions::Load(reopened)));
}

// Each row changes one option or one closely tied group. A new option needs a row whose value
// differs from its default, or the check before the edit fails.
INSTANTIATE_TEST_SUITE_P(
    Options, PlayerOptionsStore,
    ::testing::Values(
        StoreCase{"calibration",
                  [](PlayerOptions& o) {
                      o.calibrated = true;
                      o.neutral = {0.1f, 0.5f, -0.86f};
                  },
                  [](const PlayerOptions& o) {
                      // Components are compared with a tolerance of 0.001 rather than exactly, so
                      // the stored form may round them slightly.
                      return o.calibrated && std::abs(o.neutral.y - 0.5f) < 1e-3f &&
                             std::abs(o.neutral.x - 0.1f) < 1e-3f;
                  }},
        StoreCase{"sensitivity", [](PlayerOptions& o) { o.sensitivity = 150; },
                  [](const PlayerOptions& o) { return o.sensitivity == 150; }},
        StoreCase{"dead zone", [](PlayerOptions& o) { o.deadZone = 60; },
                  [](const PlayerOptions& o) { return o.deadZone == 60; }},
        StoreCase{"invert", [](PlayerOptions& o) { o.invertForward = true; },
                  [](const PlayerOptions& o) { return o.invertForward; }},
        StoreCase{"no pause on focus loss", [](PlayerOptions& o) { o.pauseOnFocusLoss = false; },
                  [](const PlayerOptions& o) { return !o.pauseOnFocusLoss; }},
        StoreCase{"low-health border", [](PlayerOptions& o) { o.lowHealthWarning = true; },
                  [](const PlayerOptions& o) { return o.lowHealthWarning; }},
        StoreCase{"missile warning", [](PlayerOptions& o) { o.missileWarning = true; },
                  [](const PlayerOptions& o) { return o.missileWarning; }},
        StoreCase{"music volume", [](PlayerOptions& o) { o.musicVolume = 30; },
                  [](const PlayerOptions& o) { return o.musicVolume == 30; }},
        StoreCase{"effects volume", [](PlayerOptions& o) { o.effectsVolume = 0; },
                  [](const PlayerOptions& o) { return o.effectsVolume == 0; }},
        StoreCase{"mute", [](PlayerOptions& o) { o.muted = true; },
                  [](const PlayerOptions& o) { return o.muted && o.musicGain() == 0.0f; }},
        StoreCase{"mirrored layout", [](PlayerOptions& o) { o.layout = TouchLayout::Mirrored; },
                  [](const PlayerOptions& o) { return o.layout == TouchLayout::Mirrored; }},
        StoreCase{"opacity", [](PlayerOptions& o) { o.zoneOpacity = 65; },
                  [](const PlayerOptions& o) { return o.zoneOpacity == 65; }},
        StoreCase{"remapped gun",
                  [](PlayerOptions& o) {
                      o.zoneKeys[2] = "G";
                      o.zoneButtons[2] = "y";
                  },
                  [](const PlayerOptions& o) {
                      // Besides the two new bindings for zone 2, zone 0 must still have no key of
                      // its own, which shows that a binding is kept under its zone's index and
                      // does not spill over to another.
                      return o.zoneKeys[2] == "G" && o.zoneButtons[2] == "y" &&
                             o.zoneKeys[0].empty();
                  }},
        StoreCase{"custom layout",
                  [](PlayerOptions& o) {
                      o.layout = TouchLayout::Custom;
                      // The layout has to be filled before the next line reaches through it to
                      // change a zone. The standard zones serve as the base, so only zone 2
                      // differs.
                      o.customLayout = CustomLayout::Standard({800, 480});
                      o.customLayout->zones[2] = {0.4f, 0.5f, 0.2f, 0.25f};
                  },
                  [](const PlayerOptions& o) {
                      // customLayout is tested before it is dereferenced, so a layout that failed
                      // to load fails the row instead of crashing. The first and last numbers of
                      // the zone are compared, and the error text must be empty.
                      return o.layout == TouchLayout::Custom && o.customLayout &&
                             std::abs(o.customLayout->zones[2].x - 0.4f) < 1e-4f &&
                             std::abs(o.customLayout->zones[2].height - 0.25f) < 1e-4f &&
                             o.customLayoutError.empty();
                  }}),
    ts::test::CaseName());

// Values are written under their raw keys, bypassing store, so that Load itself has to correct
// them. The key strings must match the ones Load reads.
TEST(PlayerOptions, StoredValuesOutOfRangeAreBroughtBack) {
    ts::Prefs prefs("");
    prefs.writeInt("TiltSensitivity", 5000);
    prefs.writeInt("TiltDeadZone", -40);
    prefs.writeInt("MusicVolume", 250);
    prefs.writeInt("TouchLayout", 7);
    prefs.writeInt("TouchOpacity", 2);
    const PlayerOptions o = PlayerOptions::Load(prefs);
    EXPECT_EQ(o.sensitivity, PlayerOptions::kMaxSensitivity);
    EXPECT_EQ(o.deadZone, 0);
    EXPECT_EQ(o.musicVolume, 100);
    // A number has a nearest limit to fall back to, as 250 becomes 100 for the volume, but an
    // unknown layout number has none, so 7 gives the default layout.
    EXPECT_EQ(o.layout, TouchLayout::Default);
    EXPECT_EQ(o.zoneOpacity, PlayerOptions::kMinOpacity);
}

// Keys and buttons are checked with different zone pairs, 1 and 3 for keys, 0 and 4 for buttons.
// In both, the lower index keeps the binding and the higher one is left with an empty string.
TEST(PlayerOptions, TwoZonesStoredOnOneBindingLeaveItToTheFirst) {
    ts::Prefs prefs("");
    prefs.writeString("ZoneKey1", "G");
    prefs.writeString("ZoneKey3", "G");
    prefs.writeString("ZoneButton0", "y");
    prefs.writeString("ZoneButton4", "y");
    const PlayerOptions o = PlayerOptions::Load(prefs);
    EXPECT_EQ(o.zoneKeys[1], "G");
    EXPECT_EQ(o.zoneKeys[3], "");
    EXPECT_EQ(o.zoneButtons[0], "y");
    EXPECT_EQ(o.zoneButtons[4], "");
}

// One row for the steering sum: options to set, two accelerometer readings and the tilt they must
// give. Only x and y come out.
struct TiltCase {
    const char* name;
    std::function<void(PlayerOptions&)> set;
    // Mind the order: the row lists start before reading, while steeringTilt takes the reading
    // first.
    ts::Vec3 start, reading;
    ts::Vec2 tilt; // expected steering tilt
};
void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerOptionsSteering : public ::testing::TestWithParam<TiltCase> {};

TEST_P(PlayerOptionsSteering, GiveTheTiltTheHelicopterSteersBy) {
    const TiltCase& c = GetParam();
    // Starts from the defaults without any Prefs, so a row's result depends on nothing but the
    // options it sets.
    PlayerOptions o;
    c.set(o);
    const ts::Vec2 t = o.steeringTilt(c.reading, c.start);
    EXPECT_NEAR(t.x, c.tilt.x, 1e-5f);
    EXPECT_NEAR(t.y, c.tilt.y, 1e-5f);
}

// Readings are gravity directions of about unit length. Raising the device by 30 degrees moves y
// to sin 30 = 0.5 and z to -cos 30 = -0.866.
const ts::Vec3 kFlat{0, 0, -1};
// The device held 30 degrees up from flat, towards the player.
const ts::Vec3 kHeld30{0, 0.5f, -0.8660254f};

// With the defaults the tilt is reading minus start: 0.3 - 0.1 = 0.2 and -0.1 - 0.2 = -0.3.
// Sensitivity is a percentage, so 200 doubles 0.1 to 0.2. The dead zone counts thousandths, so 100
// takes 0.1 off each axis towards zero: 0.3 gives 0.2, -0.25 gives -0.15, and -0.1, right on the
// edge, gives 0. Inverting flips y and leaves x.
INSTANTIATE_TEST_SUITE_P(Options, PlayerOptionsSteering,
                         ::testing::Values(TiltCase{"defaults relative to the start",
                                                    [](PlayerOptions&) {},
                                                    {0.1f, 0.2f, -0.97f},
                                                    {0.3f, -0.1f, -0.95f},
                                                    {0.2f, -0.3f}},
                                           TiltCase{"uncalibrated held 30 degrees pitches",
                                                    [](PlayerOptions&) {},
                                                    kFlat,
                                                    kHeld30,
                                                    {0.0f, 0.5f}},
                                           TiltCase{"calibrated at 30 degrees flies level",
                                                    [](PlayerOptions& o) {
                                                        // The start reading is flat here, so without
                                                        // calibration this pose would give 0.5 as in the row
                                                        // above. Measured from the stored neutral it gives
                                                        // 0.5 - 0.5 = 0.
                                                        o.calibrated = true;
                                                        o.neutral = kHeld30;
                                                    },
                                                    kFlat,
                                                    kHeld30,
                                                    {0.0f, 0.0f}},
                                           TiltCase{"calibration ignores the start reading",
                                                    [](PlayerOptions& o) {
                                                        // The reading (0.1, 0.6) less the neutral (0, 0.5)
                                                        // leaves 0.1 on both axes.
                                                        o.calibrated = true;
                                                        o.neutral = kHeld30;
                                                    },
                                                    kHeld30,
                                                    {0.1f, 0.6f, -0.8f},
                                                    {0.1f, 0.1f}},
                                           TiltCase{"double sensitivity",
                                                    [](PlayerOptions& o) { o.sensitivity = 200; },
                                                    kFlat,
                                                    {0.1f, -0.05f, -0.99f},
                                                    {0.2f, -0.1f}},
                                           TiltCase{"dead zone swallows small tilts",
                                                    [](PlayerOptions& o) { o.deadZone = 100; },
                                                    kFlat,
                                                    {0.08f, -0.1f, -0.99f},
                                                    {0.0f, 0.0f}},
                                           TiltCase{"dead zone taken off larger tilts",
                                                    [](PlayerOptions& o) { o.deadZone = 100; },
                                                    kFlat,
                                                    {0.3f, -0.25f, -0.9f},
                                                    {0.2f, -0.15f}},
                                           TiltCase{
                                               "inverted forward",
                                               [](PlayerOptions& o) { o.invertForward = true; },
                                               kFlat,
                                               {0.2f, 0.3f, -0.9f},
                                               {0.2f, -0.3f}}),
                         ts::test::CaseName());

} // namespace
