// The touch-control layer: zones pressed by fingers, the mouse, keys, the gamepad and scripts;
// multi-finger touches, sliding between zones, presses that belong to the UI, the disabled
// controller and the layout on different screens.
#include "UiTestKit.h"

#include "engine/TypeRegistry.h"
#include "ui/TouchControls.h"

#include <functional>

using namespace ts;
using ui_test::UiWorld;

namespace {

// Runs the controller as the mission's HUD host does: initialise at start, poll and update
// every frame, draw in the GUI pass.
class ZoneHost : public Component {
public:
    void start() override { controls()->initialise(); }
    void update() override {
        controls()->poll();
        controls()->updateZones();
    }
    void onGUI() override { controls()->draw(); }
    // Looks on the host's own object, so both components must be built on the same one.
    TouchControls* controls() const { return object().getComponent<TouchControls>(); }
};

} // namespace

// Makes the type known by name so that BuildController can ask for "ZoneHost" in JSON. The body is
// empty because the host has no fields to load.
TS_COMPONENT(ZoneHost) {}

namespace {

// Zone 0 and 1 side by side at the bottom left (at 800 x 480: x 10..110 and 110..210, y
// 370..470); zone 2 a circle of diameter 100 centred at (740, 420).
Json Zones() {
    // The anchor is a fraction of the screen and the offset leads from there to the zone's centre.
    // At 800 x 480, anchor (0, 1) is (0, 480), the centre is (60, 420), and half the size on
    // either side gives x 10..110 and y 370..470.
    return Json::array({{{"name", "forward"},
                         {"anchor", {0, 1}},
                         {"offset", {60, -60}},
                         {"size", {100, 100}},
                         {"keys", {"W"}},
                         {"gamepadButton", "rightshoulder"}},
                        {{"name", "reverse"},
                         {"anchor", {0, 1}},
                         {"offset", {160, -60}},
                         {"size", {100, 100}},
                         {"keys", {"S"}}},
                        {{"name", "gun"},
                         {"shape", 1},
                         {"anchor", {1, 1}},
                         {"offset", {-60, -60}},
                         {"size", {100, 100}},
                         {"keys", {"Space", "J"}},
                         {"gamepadButton", "a"}}});
}

// Builds the controller and its host on one object. Without a second argument it gets the three
// zones above; a null Json asks for the component's default layout.
TouchControls* BuildController(UiWorld& w, Json zones = Zones()) {
    Json controls = {{"type", "TouchControls"}};
    // A null leaves the field out altogether, which differs from passing an empty list of zones.
    if (!zones.is_null())
        controls["zones"] = zones;
    Object* o = w.build({{"name", "_Touch Controller"},
                         {"components", Json::array({controls, {{"type", "ZoneHost"}}})}});
    return o->getComponent<TouchControls>();
}

// Lists the pressed zones by rising index, so expected lists must be in that order too: {0, 2},
// not {2, 0}.
std::vector<int> Pressed(const TouchControls& c) {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(c.zones.size()); ++i)
        if (c.zonePressed(i))
            out.push_back(i);
    return out;
}

} // namespace

TEST(TouchControls, ZonesArePressedByFingersMouseKeysGamepadAndScripts) {
    struct Case {
        const char* name;
        std::function<void(Input&)> hold;
        std::vector<int> pressed;
    };
    const Case cases[] = {
        {"finger",
         [](Input& in) {
             // The id is arbitrary: a finger need not be numbered from 0 or 1 to count.
             in.fingerDown(4, {50, 400});
         },
         {0}},
        {"mouse",
         [](Input& in) {
             // The mouse arrives as a finger with the id -1.
             in.fingerDown(-1, {150, 400});
         },
         {1}},
        {"two fingers",
         [](Input& in) {
             in.fingerDown(1, {50, 400});
             in.fingerDown(2, {740, 420});
         },
         {0, 2}},
        {"finger in the circle",
         [](Input& in) {
             // 40 units right of the centre at (740, 420), inside the radius of 50.
             in.fingerDown(1, {780, 420});
         },
         {2}},
        {"finger in the circle's corner",
         [](Input& in) {
             // Inside the circle's bounding square, but 45 units off on both axes, which is about
             // 64 from the centre and beyond the radius of 50.
             in.fingerDown(1, {785, 465});
         },
         {}},
        {"finger outside",
         [](Input& in) {
             in.fingerDown(1, {400, 100});
         },
         {}},
        {"key", [](Input& in) { in.keyDown("J"); }, {2}},
        {"gamepad", [](Input& in) { in.gamepadDown("rightshoulder"); }, {0}},
        {"script", [](Input& in) { in.setScriptedZone(1, true); }, {1}},
        {"key and finger",
         [](Input& in) {
             // Different sources add up: the key holds zone 0 while the finger holds zone 1.
             in.keyDown("W");
             in.fingerDown(1, {150, 400});
         },
         {0, 1}},
    };
    for (const Case& c : cases) {
        UiWorld w;
        TouchControls* controls = BuildController(w);
        // Runs one frame with nothing held before the input arrives. Other tests press before the
        // first frame, so both orders are covered.
        w.frames();
        c.hold(w.input());
        w.frames();
        EXPECT_EQ(Pressed(*controls), c.pressed) << c.name;
        // There are three zones, so 3 is the first index past the end; it must be answered without
        // reading beyond the list.
        EXPECT_FALSE(controls->zonePressed(3)) << "no such zone";
        EXPECT_EQ(controls->zone(3), nullptr);
    }
}

TEST(TouchControls, EveryFingerOfAMultiFingerTouchCounts) {
    UiWorld w;
    TouchControls* controls = BuildController(w);
    // Both points lie in zone 0, so the zone has to count fingers and not just note that it is
    // touched.
    w.input().fingerDown(1, {30, 400});
    w.input().fingerDown(2, {90, 440});
    w.frames();
    EXPECT_EQ(controls->zone(0)->fingers, 2);
    w.input().fingerUp(1, {30, 400});
    w.frames(2);
    EXPECT_EQ(controls->zone(0)->fingers, 1);
    EXPECT_TRUE(controls->zonePressed(0)) << "the other finger still holds it";
    w.input().fingerUp(2, {90, 440});
    w.frames(2);
    EXPECT_FALSE(controls->zonePressed(0));
}

TEST(TouchControls, AFingerSlidingIntoTheNeighbourPressesTheNeighbour) {
    UiWorld w;
    TouchControls* controls = BuildController(w);
    w.input().fingerDown(1, {60, 420});
    w.frames();
    EXPECT_EQ(Pressed(*controls), std::vector<int>{0});
    // The finger is not lifted. Zone 0 must let go in the same frame in which zone 1 takes over.
    w.input().fingerMove(1, {160, 420});
    w.frames();
    EXPECT_EQ(Pressed(*controls), std::vector<int>{1});
}

TEST(TouchControls, ATouchThatBeganOnAButtonBelongsToTheButton) {
    UiWorld w;
    TouchControls* controls = BuildController(w);
    // A pause button over zone 0's upper half.
    w.build({{"name", "Canvas"},
             {"components", Json::array({{{"type", "Canvas"}}})},
             {"children", Json::array({{{"name", "Pause"},
                                        {"components", Json::array({{{"type", "UiRect"},
                                                                     {"anchorMin", {0, 0}},
                                                                     {"anchorMax", {0, 0}},
                                                                     {"offsetMin", {10, 370}},
                                                                     {"offsetMax", {110, 400}}},
                                                                    {{"type", "Button"}}})}}})}});
    // This point lies in both the button and zone 0, and the button must win.
    w.input().fingerDown(1, {60, 380});
    w.frames();
    EXPECT_TRUE(Pressed(*controls).empty());
    // Zone 1 is clear of the button, and a finger that began in a zone could slide into it; this
    // one may not, because its touch started on the button.
    w.input().fingerMove(1, {160, 420});
    w.frames();
    EXPECT_TRUE(Pressed(*controls).empty()) << "sliding off the button does not hand it over";
    // Zone 0 below the button, which ends at y 400. The first finger is still down, so ownership
    // is kept per finger and does not block the zone.
    w.input().fingerDown(2, {60, 440});
    w.frames();
    EXPECT_EQ(Pressed(*controls), std::vector<int>{0}) << "another finger still works";
}

TEST(TouchControls, ADisabledControllerPressesAndDrawsNothing) {
    UiWorld w;
    TouchControls* controls = BuildController(w);
    w.input().fingerDown(1, {60, 420});
    w.input().keyDown("Space");
    w.frames();
    EXPECT_EQ(Pressed(*controls), (std::vector<int>{0, 2}));
    // The round gun zone is the one circle; the two rectangular zones make the other two quads, in
    // zone order: pressed forward first, idle reverse second.
    EXPECT_EQ(w.quads(Gui::kCircleTexture).size(), 1u);
    EXPECT_EQ(w.quads("").size(), 2u);
    EXPECT_FLOAT_EQ(w.quads("")[0].color.a, 2 * controls->opacity) << "a pressed zone is brighter";
    EXPECT_FLOAT_EQ(w.quads("")[1].color.a, controls->opacity);

    // The finger and the key stay down, so the presses can end only because the controller is off.
    controls->setEnabled(false);
    w.frames();
    EXPECT_TRUE(Pressed(*controls).empty());
    // The zone's own flag must be cleared as well, not just hidden behind zonePressed().
    EXPECT_FALSE(controls->zone(0)->pressed);
    EXPECT_TRUE(w.gui().drawList().empty());
    controls->setEnabled(true);
    w.frames();
    EXPECT_EQ(Pressed(*controls), (std::vector<int>{0, 2})) << "held presses count again";
}

TEST(TouchControls, ZonesScaleWithTheScreen) {
    struct Case {
        int width, height;
        // The square root of the width ratio times the height ratio against 800 x 480. For 1280 x
        // 720 that is sqrt(1.6 * 1.5) = 1.549193.
        float scale;
    };
    for (const Case c : {Case{800, 480, 1.0f}, Case{1600, 960, 2.0f}, Case{1280, 720, 1.549193f}}) {
        UiWorld w(c.width, c.height);
        TouchControls* controls = BuildController(w);
        w.frames();
        const Rect r = controls->zone(0)->screenRect;
        // Offset and size both scale, so the left edge is at 10 for scale 1 and at 20 for scale 2.
        EXPECT_NEAR(r.x, 60 * c.scale - 50 * c.scale, 0.01f) << c.width;
        // The bottom edge keeps its scaled gap of 10 to the screen's lower edge: 470 of 480, or
        // 940 of 960.
        EXPECT_NEAR(r.y + r.height, c.height - 60 * c.scale + 50 * c.scale, 0.01f);
        EXPECT_NEAR(r.width, 100 * c.scale, 0.01f);
        const Rect gun = controls->zone(2)->screenRect;
        // Anchored on the right, so the distance is taken from that side: 1600 - 120 = 1480 at
        // scale 2.
        EXPECT_NEAR(gun.center().x, c.width - 60 * c.scale, 0.01f);
    }
}

// The HUD scale sizes the icon drawn in a zone, centred, up to the whole zone; the zone where a
// finger presses keeps its size.
TEST(TouchControls, TheIconScaleSizesTheDrawnIconInsideTheZone) {
    struct Case {
        const char* name;
        float iconScale;
        // 0.6 times the icon scale, capped at 1: 0.75 gives 0.45, while 3 would give 1.8 and stops
        // at the full width.
        float share; // of the zone's width
    };
    for (const Case c : {Case{"standard", 1.0f, 0.6f}, Case{"smaller", 0.75f, 0.45f},
                         Case{"larger", 1.5f, 0.9f}, Case{"past the zone", 3.0f, 1.0f}}) {
        UiWorld w;
        // The null Json selects the default layout, whose gun zone is 120 wide and draws an icon.
        TouchControls* controls = BuildController(w, Json());
        controls->iconScale = c.iconScale;
        w.frames();
        const TouchZone& gun = *controls->zone(2);
        EXPECT_NEAR(gun.screenRect.width, 120.0f, 0.01f) << c.name << ": the zone keeps its size";
        const std::vector<GuiQuad> icons = w.quads("textures/zone_gun.png");
        ASSERT_EQ(icons.size(), 1u) << c.name;
        // Corners 0 and 2 are opposite, so their difference is the icon's width and height: 72 by
        // 72 at the standard scale.
        const Vec2 size = icons[0].corners[2] - icons[0].corners[0];
        EXPECT_NEAR(size.x, c.share * gun.screenRect.width, 0.01f) << c.name;
        EXPECT_NEAR(size.y, size.x, 0.01f) << c.name;
        const Vec2 middle = (icons[0].corners[0] + icons[0].corners[2]) * 0.5f;
        EXPECT_NEAR(glm::distance(middle, gun.screenRect.center()), 0.0f, 0.01f) << c.name;
    }
}

TEST(TouchControls, WithoutZonesTheDefaultLayoutAndBindingsApply) {
    UiWorld w;
    // Passing nullptr makes a null Json, so the default argument with the three test zones is not
    // used.
    TouchControls* controls = BuildController(w, nullptr);
    ASSERT_EQ(controls->zones.size(), 5u);
    struct Case {
        const char* key;
        const char* button;
        int zone;
    };
    // Space and J share zone 2, so its gamepad button is checked twice.
    const Case cases[] = {{"W", "rightshoulder", 0},
                          {"S", "leftshoulder", 1},
                          {"Space", "a", 2},
                          {"J", "a", 2},
                          {"K", "b", 3},
                          {"L", "x", 4}};
    for (const Case& c : cases) {
        w.input().keyDown(c.key);
        w.frames();
        // Comparing the whole list also proves that no other zone reacts to the key.
        EXPECT_EQ(Pressed(*controls), std::vector<int>{c.zone}) << c.key;
        // The key is let go before the button goes down, so the next press can come only from the
        // button.
        w.input().keyUp(c.key);
        w.input().gamepadDown(c.button);
        w.frames();
        EXPECT_EQ(Pressed(*controls), std::vector<int>{c.zone}) << c.button;
        w.input().gamepadUp(c.button);
        // A frame with nothing held makes sure this row's press has ended before the next row
        // begins.
        w.frames();
        EXPECT_TRUE(Pressed(*controls).empty());
    }
    // Every default zone lies on the screen and none overlaps another.
    const Rect screen{0, 0, 800, 480};
    // The frames run above have already laid the zones out, so their screen rectangles are filled
    // in.
    for (size_t i = 0; i < controls->zones.size(); ++i) {
        const Rect a = controls->zones[i].screenRect;
        // The far corner is tested one unit inside, so a zone that ends exactly at the screen's
        // edge still passes.
        EXPECT_TRUE(screen.contains({a.x, a.y}) &&
                    screen.contains({a.x + a.width - 1, a.y + a.height - 1}))
            << controls->zones[i].name;
        for (size_t j = i + 1; j < controls->zones.size(); ++j) {
            const Rect b = controls->zones[j].screenRect;
            // Treats the zones as circles as wide as their rectangles: two zones 120 wide need
            // centres more than 120 apart.
            const float d = glm::length(a.center() - b.center());
            EXPECT_GT(d, (a.width + b.width) / 2)
                << controls->zones[i].name << " / " << controls->zones[j].name;
        }
    }
}

TEST(TouchControls, AMirroredLayoutSwapsLeftAndRight) {
    struct Case {
        const char* name;
        bool mirrored;
        // In true screen coordinates. Mirroring turns x into 800 - x, so the gun moves from 740 to
        // 60 and reverse from 160 to 640.
        Vec2 finger;
        int zone;
    };
    const Case cases[] = {
        {"standard gun on the right", false, {740, 420}, 2},
        {"standard forward on the left", false, {60, 420}, 0},
        {"mirrored gun on the left", true, {60, 420}, 2},
        {"mirrored forward on the right", true, {740, 420}, 0},
        {"mirrored reverse beside it", true, {640, 420}, 1},
    };
    for (const Case& c : cases) {
        UiWorld w;
        TouchControls* controls = BuildController(w);
        // Set before the first frame, so the first press is already judged against the mirrored
        // layout.
        controls->mirrored = c.mirrored;
        w.input().fingerDown(1, c.finger);
        w.frames();
        EXPECT_EQ(Pressed(*controls), std::vector<int>{c.zone}) << c.name;
    }
}
