// Canvas layout against the 800 x 480 reference, and drawing of the shown panels in order.
#include "UiTestKit.h"

#include "ui/Canvas.h"
#include "ui/UiRect.h"

using namespace ts;
using ui_test::UiWorld;

namespace {

// Anchors are fractions of the parent's rectangle and offsets are reference pixels added to them,
// with y growing downwards. Anchors (0,0) to (1,1) with offsets (10,10) and (-10,-10) give the
// parent inset by 10 on each side.
Json Element(const char* name, Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax,
             Json extra = Json::array()) {
    Json components = Json::array({{{"type", "UiRect"},
                                    {"anchorMin", {aMin.x, aMin.y}},
                                    {"anchorMax", {aMax.x, aMax.y}},
                                    {"offsetMin", {oMin.x, oMin.y}},
                                    {"offsetMax", {oMax.x, oMax.y}}}});
    // Extra components follow the UiRect, in the order given.
    for (const Json& c : extra)
        components.push_back(c);
    return {{"name", name}, {"components", components}};
}

Json CanvasOf(const char* name, Json children, Json canvasFields = Json::object()) {
    Json canvas = {{"type", "Canvas"}};
    // Fields given by the caller are merged into the component, so {"sortOrder", -1} joins the
    // type; a key already present would be replaced.
    canvas.update(canvasFields);
    return {{"name", name}, {"components", Json::array({canvas})}, {"children", children}};
}

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(got.x, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y, want.y, kTolerance) << what;
    EXPECT_NEAR(got.width, want.width, kTolerance) << what;
    EXPECT_NEAR(got.height, want.height, kTolerance) << what;
}

} // namespace

TEST(Canvas, ScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the geometric mean of the width and height ratios: 1280 / 800 = 1.6 and 720 /
    // 480 = 1.5 give sqrt(2.4) = 1.549193.
    const Case cases[] = {{800, 480, 1.0f}, {1280, 720, 1.549193f}, {1920, 1080, 2.323790f}};
    for (const Case& c : cases) {
        UiWorld w(c.width, c.height);
        const Json panel = Element("Panel", {0, 0}, {1, 1}, {10, 10}, {-10, -10},
                                   Json::array({{{"type", "Image"}}}));
        Json withChild = panel;
        // Children sit beside "components" in the object's JSON, so they are added to the finished
        // element.
        withChild["children"] = Json::array({Element("Inner", {0, 0}, {0, 0}, {5, 5}, {25, 15})});
        Object* root = w.build(CanvasOf(
            "Canvas",
            Json::array({Element("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -20}, {50, 20}),
                         Element("Corner", {1, 1}, {1, 1}, {-60, -30}, {-10, -10}), withChild})));
        const float s = c.scale, W = float(c.width), H = float(c.height);
        EXPECT_NEAR(root->getComponent<Canvas>()->scaleFactor(), s, ts::test::kClose);
        // The canvas object has no UiRect of its own, yet its rectangle is the whole screen in
        // real pixels.
        ExpectRect(UiRect::RectOf(*root), {0, 0, W, H}, "canvas");
        // Only the offsets are scaled; the anchor point stays at half the real screen. At 1280 x
        // 720 the left edge is 640 - 50 * 1.549 = 562.5.
        ExpectRect(UiRect::RectOf(*root->findChild("Play")),
                   {W / 2 - 50 * s, H / 2 - 20 * s, 100 * s, 40 * s}, "centred button");
        ExpectRect(UiRect::RectOf(*root->findChild("Corner")),
                   {W - 60 * s, H - 30 * s, 50 * s, 20 * s}, "bottom-right corner");
        // The panel's inset of 10 and the child's own offset of 5 add up to 15 before scaling; the
        // size is 25 - 5 by 15 - 5.
        ExpectRect(UiRect::RectOf(*root->findChild("Panel/Inner")),
                   {15 * s, 15 * s, 20 * s, 10 * s}, "child of an inset panel");
    }
}

TEST(Canvas, MatchWidthOrHeightPicksTheRatio) {
    struct Case {
        float match, scale;
    };
    // A match of 0 takes the width ratio, 1 the height ratio, and 0.5 blends them as 1.6^0.5 *
    // 1.5^0.5.
    for (const Case c : {Case{0.0f, 1.6f}, Case{1.0f, 1.5f}, Case{0.5f, 1.549193f}})
        EXPECT_NEAR(Canvas::ScaleFor({1280, 720}, {800, 480}, c.match), c.scale, ts::test::kClose);
    // A reference width of 0 has no usable ratio, so the result is exactly 1.
    EXPECT_EQ(Canvas::ScaleFor({1280, 720}, {0, 480}, 0.5f), 1.0f) << "a bad reference keeps 1";
}

TEST(Canvas, DrawsShownElementsInHierarchyOrderAndCanvasesBySortOrder) {
    UiWorld w;
    auto image = [](const char* sprite) { return Json{{"type", "Image"}, {"sprite", sprite}}; };
    Json panel = Element("Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0},
                         Json::array({image("textures/panel.png")}));
    panel["children"] =
        Json::array({Element("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -20}, {50, 20},
                             Json::array({image("textures/button.png")}))});
    Json hidden = Element("Pause", {0, 0}, {1, 1}, {0, 0}, {0, 0},
                          Json::array({image("textures/lock_overlay.png")}));
    // Two ways of not being shown: this object is inactive, while the next one is active but its
    // Image component is disabled.
    hidden["active"] = false;
    Json off = Element(
        "Off", {0, 0}, {1, 1}, {0, 0}, {0, 0},
        Json::array({{{"type", "Image"}, {"enabled", false}, {"sprite", "textures/white.png"}}}));
    w.build(CanvasOf("Canvas", Json::array({panel, hidden, off})));
    // Built second but drawn first, because its sort order is below that of the first canvas;
    // build order alone would put the sky on top.
    w.build(CanvasOf("Back",
                     Json::array({Element("Sky", {0, 0}, {1, 1}, {0, 0}, {0, 0},
                                          Json::array({image("textures/title.png")}))}),
                     {{"sortOrder", -1}}));
    // The draw list is read after frames have run, since drawing happens in them.
    w.frames();
    std::vector<std::string> drawn;
    for (const GuiQuad& q : w.gui().drawList())
        drawn.push_back(std::string(q.texture));
    EXPECT_EQ(drawn, (std::vector<std::string>{"textures/title.png", "textures/panel.png",
                                               "textures/button.png"}));

    w.scene().find("Canvas/Pause")->setActive(true);
    // Hiding the panel must also remove its child, so button.png disappears without Play being
    // touched.
    w.scene().find("Canvas/Panel")->setActive(false);
    w.frames();
    drawn.clear();
    for (const GuiQuad& q : w.gui().drawList())
        drawn.push_back(std::string(q.texture));
    EXPECT_EQ(drawn, (std::vector<std::string>{"textures/title.png", "textures/lock_overlay.png"}));
}

TEST(Canvas, TextsDrawAtTheCanvasScale) {
    // The large screen doubles both reference sides, so its scale is 2 whichever way width and
    // height are weighted.
    UiWorld small(800, 480), large(1600, 960);
    for (UiWorld* w : {&small, &large})
        w->build(CanvasOf(
            "Canvas",
            Json::array({Element(
                "Title", {0, 0}, {1, 0}, {0, 0}, {0, 60},
                Json::array({{{"type", "Text"}, {"text", "Tiltstrike"}, {"size", 30}}}))})));
    small.frames();
    large.frames();
    const auto a = small.quads(Gui::kFontTexture), b = large.quads(Gui::kFontTexture);
    // One quad per letter of "Tiltstrike". The sizes are asserted because front() and back() below
    // need a non-empty list.
    ASSERT_EQ(a.size(), 10u);
    ASSERT_EQ(b.size(), 10u);
    // The text's width runs from the first letter's corner 0 to the last letter's corner 2.
    const float wa = a.back().corners[2].x - a.front().corners[0].x;
    const float wb = b.back().corners[2].x - b.front().corners[0].x;
    // The tolerance is one percent of the smaller text's width.
    EXPECT_NEAR(wb, 2 * wa, 0.01f * wa) << "twice the screen, twice the text";
}
