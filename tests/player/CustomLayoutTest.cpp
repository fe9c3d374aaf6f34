// The player's own touch layout: its stored text read back or refused when damaged, and the
// editing rules (inside the safe area, no side under the minimum, no zone over another or
// over the editor's bar), each move or resize going as far as it may.

#include "player/CustomLayout.h"

#include "CaseName.h"
#include "engine/Prefs.h"
#include "player/PlayerOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Checks the touch layout from two sides. The first half takes a layout through its stored text,
// then feeds damaged text through Prefs into PlayerOptions::Load and expects no custom layout and
// an error naming the fault. The second half starts each edit from a fresh Arranger(), applies one
// move or resize, and compares the resulting rectangle and the overlaps between zones. ExpectRect
// serves both halves: it compares the four sides separately within 0.05, so a failure says which
// side of which zone is off.
void ExpectRect(const ts::Rect& got, const ts::Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what << " x";
    EXPECT_NEAR(got.y, want.y, 0.05f) << what << " y";
    EXPECT_NEAR(got.width, want.width, 0.05f) << what << " width";
    EXPECT_NEAR(got.height, want.height, 0.05f) << what << " height";
}

TEST(CustomLayout, TheStoredTextReadsBackAndTheStandardPlacesDoNotOverlap) {
    // In pixels the gun's centre is at 800 - 80 = 720 and 480 - 80 = 400; taking off half of 120
    // puts its corner at (660, 340). It is zone 2 in the fixed order of the array.
    const CustomLayout standard = CustomLayout::Standard({800, 480});
    // The standard gun: 120 across, its centre 80 in from the bottom-right corner.
    ExpectRect(standard.toPixels({800, 480})[2], {660, 340, 120, 120}, "gun");
    CustomLayout read;
    // Parse returns its error as text, empty on success. A failure has to end the test here,
    // because the loop below reads the parsed zones.
    ASSERT_EQ(CustomLayout::Parse(standard.text(), read), "");
    for (int i = 0; i < CustomLayout::kZones; ++i) {
        ExpectRect(read.zones[i], standard.zones[i], CustomLayout::kNames[i]);
        // Starting at i + 1 takes each pair once and never sets a zone against itself.
        for (int k = i + 1; k < CustomLayout::kZones; ++k)
            EXPECT_FALSE(ZoneArranger::Overlap(read.zones[i], read.zones[k]))
                << CustomLayout::kNames[i] << " over " << CustomLayout::kNames[k];
    }
}

// One stored text that must be refused, with a fragment of the message it must produce.
struct DamagedCase {
    const char* name;
    std::string text;
    std::string error; // a part of the error line
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// Four valid zones that lie clear of each other, without braces or a trailing comma, so a case can
// close the object at once or append a fifth entry. The fault then comes from what the case adds
// or leaves out.
const std::string kFour = R"("Forward": [0, 0, 0.1, 0.1], "Reverse": [0, 0.2, 0.1, 0.1], )"
                          R"("Gun": [0.8, 0.8, 0.1, 0.1], "Missile": [0.6, 0.8, 0.1, 0.1])";

class CustomLayoutDamaged : public ::testing::TestWithParam<DamagedCase> {};

// A damaged store leaves the player with the standard layout and a line saying why.
TEST_P(CustomLayoutDamaged, IsRefusedAndTheStandardLayoutIsUsed) {
    const DamagedCase& c = GetParam();
    ts::Prefs prefs("");
    prefs.writeInt("TouchLayout", 2);
    prefs.writeString("TouchCustomLayout", c.text);
    // Load reads the store at this point, so both keys have to be written before it.
    const PlayerOptions o = PlayerOptions::Load(prefs);
    EXPECT_FALSE(o.customLayout.has_value());
    // Searching for a fragment lets the message carry more than the case spells out; the whole
    // line is printed on failure.
    EXPECT_NE(o.customLayoutError.find(c.error), std::string::npos) << o.customLayoutError;
    EXPECT_NE(o.customLayoutError.find("TouchCustomLayout"), std::string::npos);
}

// The rectangles are shares of the screen, so a right edge at 0.95 + 0.1 = 1.05 leaves it. In the
// overlap case Guided runs from 0.85 to 0.95 on both axes and Gun from 0.8 to 0.9, so they share a
// corner square.
INSTANTIATE_TEST_SUITE_P(
    Store, CustomLayoutDamaged,
    ::testing::Values(
        DamagedCase{"not JSON", "{\"Forward\": [0, 0", "not a JSON object"},
        DamagedCase{"a list", "[1, 2, 3]", "not a JSON object"},
        DamagedCase{"a zone missing", "{" + kFour + "}", "no rectangle for Guided"},
        DamagedCase{"three numbers", "{" + kFour + R"(, "Guided": [0.8, 0.5, 0.1]})",
                    "Guided: expected [x, y, width, height]"},
        DamagedCase{"a number as text", "{" + kFour + R"(, "Guided": ["0.8", 0.5, 0.1, 0.1]})",
                    "Guided: expected"},
        DamagedCase{"off the screen", "{" + kFour + R"(, "Guided": [0.95, 0.5, 0.1, 0.1]})",
                    "Guided: the rectangle is empty or leaves the screen"},
        DamagedCase{"no width", "{" + kFour + R"(, "Guided": [0.8, 0.5, 0, 0.1]})",
                    "Guided: the rectangle is empty"},
        DamagedCase{"two zones overlap", "{" + kFour + R"(, "Guided": [0.85, 0.85, 0.1, 0.1]})",
                    "Gun overlaps Guided"},
        DamagedCase{"a sixth zone",
                    "{" + kFour + R"(, "Guided": [0.8, 0.5, 0.1, 0.1], "Extra": [0, 0, 1, 1]})",
                    "zones other than the five"}),
    ts::test::CaseName());

// A 800 x 480 screen with a 60-pixel notch on the left, a minimum side of 48 and the editor's
// bar across the top middle.
ZoneArranger Arranger() {
    // Built anew on each call, so no edit carries over into another case. The five zones start
    // clear of each other, of the notch and of the bar, which covers x 150 to 650 and y 0 to 100.
    ZoneArranger a;
    a.bounds = {60, 0, 740, 480};
    a.minimum = 48;
    a.obstacles = {{150, 0, 500, 100}};
    // Zones 0 and 1 stand side by side at the same height with a 50-pixel gap, x 200 to 250; the
    // neighbour cases below are worked from that gap.
    a.zones = {ts::Rect{100, 300, 100, 100}, ts::Rect{250, 300, 100, 100},
               ts::Rect{600, 350, 100, 100}, ts::Rect{450, 350, 80, 80},
               ts::Rect{600, 200, 100, 100}};
    return a;
}

// An edit and the rectangle one zone must have after it. The edit is a callable so that moves and
// resizes share one test body.
struct EditCase {
    const char* name;
    std::function<void(ZoneArranger&)> edit; // on zone 0 unless it says otherwise
    int zone;                                // the zone looked at afterwards
    ts::Rect expected;
};
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneArrangerEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(ZoneArrangerEdit, GoesAsFarAsTheRulesLetIt) {
    const EditCase& c = GetParam();
    ZoneArranger a = Arranger();
    c.edit(a);
    ExpectRect(a.zones[c.zone], c.expected, c.name);
    // The expected rectangle covers one zone; this loop makes sure the edit left no two of the
    // five overlapping.
    for (int i = 0; i < CustomLayout::kZones; ++i)
        for (int k = i + 1; k < CustomLayout::kZones; ++k)
            EXPECT_FALSE(ZoneArranger::Overlap(a.zones[i], a.zones[k])) << i << " over " << k;
}

using Corner = ZoneArranger::Corner;

INSTANTIATE_TEST_SUITE_P(
    Rules, ZoneArrangerEdit,
    ::testing::Values(EditCase{"a free move",
                               [](ZoneArranger& a) {
                                   // 100 - 20 = 80 and 300 - 100 = 200: still right of the notch
                                   // at 60 and below the bar's edge at 100, so the whole move is
                                   // granted.
                                   a.move(0, {-20, -100});
                               },
                               0,
                               {80, 200, 100, 100}},
                      EditCase{"stops at the notch",
                               [](ZoneArranger& a) {
                                   // The move asks for x = 10, but the safe area begins at 60.
                                   a.move(0, {-90, 0});
                               },
                               0,
                               {60, 300, 100, 100}},
                      EditCase{"stops at the bottom",
                               [](ZoneArranger& a) {
                                   // The lowest top edge for a zone 100 high is 480 - 100 = 380.
                                   a.move(0, {0, 300});
                               },
                               0,
                               {100, 380, 100, 100}},
                      EditCase{"stops against a neighbour",
                               [](ZoneArranger& a) {
                                   // At x = 180 the zone would reach 280, over zone 1 at 250, so
                                   // it stops at 250 - 100 = 150.
                                   a.move(0, {80, 0});
                               },
                               0,
                               {150, 300, 100, 100}},
                      EditCase{"slides along a neighbour",
                               [](ZoneArranger& a) {
                                   // Being blocked in x doesn't cancel the move in y: x stops at
                                   // 150 as before, while y goes the full way to 240. The zone
                                   // still spans zone 1's height there, so x can't go further.
                                   a.move(0, {80, -60});
                               },
                               0,
                               {150, 240, 100, 100}},
                      EditCase{"stops under the bar",
                               [](ZoneArranger& a) {
                                   // The move asks for y = 40, inside the bar, and ends at the
                                   // bar's lower edge, 100.
                                   a.move(1, {0, -260});
                               },
                               1,
                               {250, 100, 100, 100}},
                      EditCase{"jumps a neighbour to a free place",
                               [](ZoneArranger& a) {
                                   // The target spans x 350 to 450, exactly between zone 1, which
                                   // ends at 350, and zone 3, which starts at 450. Touching edges
                                   // don't count as overlap, and a free target is taken even
                                   // though zone 1 stands in the way.
                                   a.move(0, {250, 0});
                               },
                               0,
                               {350, 300, 100, 100}},
                      EditCase{"grows from a corner",
                               [](ZoneArranger& a) {
                                   // The opposite corner (200, 400) holds still: the left edge
                                   // goes to 80 and the top to 250, giving 120 by 150.
                                   a.resize(0, Corner::TopLeft, {-20, -50});
                               },
                               0,
                               {80, 250, 120, 150}},
                      EditCase{"shrinks no lower than the minimum",
                               [](ZoneArranger& a) {
                                   // The drag would leave 10 by 30; each side is held at 48 and
                                   // the top-left corner stays put.
                                   a.resize(0, Corner::BottomRight, {-90, -70});
                               },
                               0,
                               {100, 300, 48, 48}},
                      EditCase{"grows no further than the safe area",
                               [](ZoneArranger& a) {
                                   // The left edge stops at 60 instead of -100 and the bottom at
                                   // 480 instead of 600. With the right edge at 200 and the top at
                                   // 300 that leaves 140 by 180.
                                   a.resize(0, Corner::BottomLeft, {-200, 200});
                               },
                               0,
                               {60, 300, 140, 180}},
                      EditCase{"grows up to a neighbour",
                               [](ZoneArranger& a) {
                                   // The right edge would reach 300 but stops at zone 1's left
                                   // edge, 250, so the width is 150.
                                   a.resize(0, Corner::TopRight, {100, 0});
                               },
                               0,
                               {100, 300, 150, 100}},
                      EditCase{"a corner dragged past the opposite one stops at the minimum",
                               [](ZoneArranger& a) {
                                   // The fixed corner is (200, 400), so the dragged one stops 48
                                   // short of it on both axes, at (152, 352).
                                   a.resize(0, Corner::TopLeft, {300, 300});
                               },
                               0,
                               {152, 352, 48, 48}}),
    ts::test::CaseName());

// A layout made for a screen without a notch, opened where there is one: zones come inside the
// safe area and up to the minimum; two that then overlap can still be pulled apart, not pushed
// further together.
TEST(ZoneArranger, SettlesALayoutFromAnotherScreenAndLetsOverlapsBeUndone) {
    ZoneArranger a = Arranger();
    a.zones[0] = {0, 300, 100, 100};
    a.zones[1] = {140, 300, 30, 30};
    // Settling corrects each zone against the bounds and the minimum, but doesn't separate zones:
    // zone 0 now ends at x = 160 and zone 1 begins at 140.
    a.settle();
    ExpectRect(a.zones[0], {60, 300, 100, 100}, "moved out of the notch");
    ExpectRect(a.zones[1], {140, 300, 48, 48}, "grown to the minimum");
    // The two moves below test overlap handling, so they mean nothing unless the zones overlap
    // here.
    ASSERT_TRUE(ZoneArranger::Overlap(a.zones[0], a.zones[1]));
    // This would deepen the overlap from 20 to 40 pixels, so the zone doesn't move at all.
    a.move(1, {-20, 0});
    ExpectRect(a.zones[1], {140, 300, 48, 48}, "not further over its neighbour");
    // 140 + 60 = 200 lies beyond zone 0's right edge at 160, so the move is allowed although it
    // starts from an overlap.
    a.move(1, {60, 0});
    ExpectRect(a.zones[1], {200, 300, 48, 48}, "pulled clear");
    EXPECT_FALSE(ZoneArranger::Overlap(a.zones[0], a.zones[1]));
}

} // namespace
