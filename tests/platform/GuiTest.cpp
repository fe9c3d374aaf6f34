// The immediate-mode GUI pass: rectangles, colours, rotations and text land in the draw list.
#include "CaseName.h"
#include "UiTestKit.h"

#include "engine/TypeRegistry.h"
#include "render/Gui.h"

#include <algorithm>
#include <functional>

using namespace ts;
using ui_test::kPixel;
using ui_test::UiWorld;

namespace {

// Draws whatever the test asks for in its GUI pass.
class GuiProbe : public Component {
public:
    // Called once per GUI pass, so it may run many times. Whatever it captures by reference must
    // outlive the frames that are run.
    std::function<void(Gui&)> paint;
    void onGUI() override {
        if (paint)
            paint(Gui::Of(engine()));
    }
};

} // namespace

TS_COMPONENT(GuiProbe) {}

namespace {

// The painter is set before any frame runs, so the first GUI pass already uses it. Probes paint in
// the order in which they were added, and tests with two of them rely on that.
GuiProbe* AddProbe(UiWorld& w, const char* name, std::function<void(Gui&)> paint) {
    Object* o = w.scene().createObject(name);
    auto* probe = o->addComponent<GuiProbe>();
    probe->paint = std::move(paint);
    return probe;
}

void ExpectCorner(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, kPixel);
    EXPECT_NEAR(got.y, want.y, kPixel);
}

// Screen coordinates with y growing downwards, so top is the smaller number.
struct Span {
    float left, right, top, bottom;
};

// Starts from inverted limits so that the first quad replaces them all; an empty list returns
// those limits. It reads only corner 0 (top left) and corner 2 (bottom right), which is enough for
// quads that are not rotated.
Span SpanOf(const std::vector<GuiQuad>& quads) {
    Span s{1e9f, -1e9f, 1e9f, -1e9f};
    for (const GuiQuad& q : quads) {
        s.left = std::min(s.left, q.corners[0].x);
        s.right = std::max(s.right, q.corners[2].x);
        s.top = std::min(s.top, q.corners[0].y);
        s.bottom = std::max(s.bottom, q.corners[2].y);
    }
    return s;
}

} // namespace

TEST(Gui, RecordsRectanglesWithTheCurrentColour) {
    UiWorld w;
    AddProbe(w, "hud", [](Gui& gui) {
        // The colour holds for the draws that follow in this pass, until it is set again.
        gui.setColor({1, 0, 0, 0.5f});
        gui.drawTexture({10, 20, 30, 40}, Texture{"textures/cross.png"});
        gui.drawTexture({0, 0, 5, 5}, Texture{}); // no texture: nothing
        // A plain rectangle is recorded as a quad with an empty texture name.
        gui.drawRect({1, 2, 3, 4});
        gui.drawTextureRegion({0, 0, 8, 8}, Texture{"textures/panel.png"}, {0.25f, 0}, {0.5f, 1});
    });
    w.frames();
    const auto& list = w.gui().drawList();
    // Four draw calls leave three quads, because the one without a texture is dropped and does not
    // take up a place.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].texture, "textures/cross.png");
    // Corners run clockwise from the top left: corner 2 is (10 + 30, 20 + 40) = (40, 60), and
    // corner 3 of the plain rectangle is its bottom left, (1, 2 + 4).
    ExpectCorner(list[0].corners[0], {10, 20});
    ExpectCorner(list[0].corners[2], {40, 60});
    EXPECT_EQ(list[0].color, Vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(list[1].texture, "");
    ExpectCorner(list[1].corners[3], {1, 6});
    EXPECT_EQ(list[2].uv0, Vec2(0.25f, 0));
    EXPECT_EQ(list[2].uv1, Vec2(0.5f, 1));
    w.frames();
    EXPECT_EQ(w.gui().drawList().size(), 3u) << "each GUI pass starts a new list";
}

TEST(Gui, RotationsTurnClockwiseAboutThePivotAndAddUp) {
    struct Case {
        // Degrees, applied one after another before the rectangle is drawn.
        std::vector<float> turns;
        Vec2 topRight;
    };
    // A 20 x 10 rectangle whose top-left corner is the pivot (100, 100).
    const Case cases[] = {
        {{90}, {100, 120}},
        {{45, 45}, {100, 120}},
        {{180}, {80, 100}},
        {{-90}, {100, 80}},
    };
    for (const Case& c : cases) {
        UiWorld w;
        AddProbe(w, "radar", [&c](Gui& gui) {
            for (float t : c.turns)
                gui.rotateAroundPivot(t, {100, 100});
            gui.drawRect({100, 100, 20, 10});
        });
        w.frames();
        ASSERT_EQ(w.gui().drawList().size(), 1u);
        const GuiQuad& q = w.gui().drawList()[0];
        ExpectCorner(q.corners[0], {100, 100});
        // The top right corner starts 20 to the right of the pivot. A quarter turn clockwise puts
        // it 20 below, at (100, 120); a half turn 20 to the left, at (80, 100); a quarter turn
        // back 20 above, at (100, 80).
        ExpectCorner(q.corners[1], c.topRight);
    }
}

TEST(Gui, ColourAndRotationLastUntilTheEndOfOneComponentsPass) {
    UiWorld w;
    AddProbe(w, "first", [](Gui& gui) {
        gui.setColor({0, 1, 0, 1});
        gui.rotateAroundPivot(90, {0, 0});
        gui.drawRect({0, 0, 10, 10});
        // Drawn twice to show that the first draw does not use up the colour or the rotation.
        gui.drawRect({0, 0, 10, 10});
    });
    // Sets nothing itself, so anything left over from the first probe would show in its quad.
    AddProbe(w, "second", [](Gui& gui) { gui.drawRect({0, 0, 10, 10}); });
    w.frames();
    const auto& list = w.gui().drawList();
    ASSERT_EQ(list.size(), 3u);
    // The corner (10, 0) turned 90 degrees about the origin lands on (0, 10).
    ExpectCorner(list[1].corners[1], {0, 10});
    EXPECT_EQ(list[1].color, Vec4(0, 1, 0, 1));
    ExpectCorner(list[2].corners[1], {10, 0});
    // The colour is back to opaque white for the next component.
    EXPECT_EQ(list[2].color, Vec4(1));
}

TEST(Gui, TextureSizesOfFilesAndGeneratedTextures) {
    UiWorld w;
    // This texture is generated, not read from a file, yet its size is asked for in the same way.
    EXPECT_EQ(w.gui().textureSize(Texture{Gui::kCircleTexture}), glm::ivec2(128, 128));
    const glm::ivec2 cross = w.gui().textureSize(Texture{"textures/cross.png"});
    EXPECT_GT(cross.x, 0);
    EXPECT_GT(cross.y, 0);
    // A missing file and an empty name both give a size of zero and no failure, so callers can
    // test for it.
    EXPECT_EQ(w.gui().textureSize(Texture{"textures/missing.png"}), glm::ivec2(0, 0));
    EXPECT_EQ(w.gui().textureSize(Texture{}), glm::ivec2(0, 0));
    EXPECT_EQ(w.gui().screenWidth(), 800.0f);
    EXPECT_EQ(w.gui().screenHeight(), 480.0f);
}

TEST(Gui, TextIsAlignedInItsRectangle) {
    const Rect box{100, 50, 400, 60};
    const std::string text = "Hi there";
    struct Case {
        TextAlign align;
        const char* name;
    };
    for (const Case c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"},
                         Case{TextAlign::Right, "right"}}) {
        UiWorld w;
        AddProbe(w, "label", [&](Gui& gui) {
            gui.setColor({0, 0, 1, 1});
            gui.drawText(box, text, 20, c.align);
        });
        w.frames();
        const auto glyphs = w.quads(Gui::kFontTexture);
        // "Hi there" has eight characters, but the space leaves no quad.
        ASSERT_EQ(glyphs.size(), 7u) << c.name << ": one quad per visible character";
        EXPECT_EQ(glyphs[0].color, Vec4(0, 0, 1, 1));
        const Span s = SpanOf(glyphs);
        // The expected edges come from the measured width. A text 80 wide would start at 100 when
        // left aligned, at 100 + (400 - 80) / 2 = 260 when centred and at 420 when right aligned.
        const float width = w.gui().measureText(text, 20).x;
        // Guards the checks below: with a width near zero they would say little about where the
        // text ends.
        EXPECT_GT(width, 40.0f);
        // Glyph boxes sit within a couple of pixels of the pen positions.
        const float want = c.align == TextAlign::Left     ? box.x
                           : c.align == TextAlign::Center ? box.x + (box.width - width) / 2
                                                          : box.x + box.width - width;
        EXPECT_NEAR(s.left, want, 3.0f) << c.name;
        EXPECT_NEAR(s.right, want + width, 3.0f) << c.name;
        // Vertically centred: the ink straddles the middle of the box.
        EXPECT_LT(s.top, box.y + box.height / 2);
        EXPECT_GT(s.bottom, box.y + box.height / 2);
    }
}

TEST(Gui, TextBreaksAtNewlinesAndWrapsToTheWidth) {
    UiWorld w;
    const Rect narrow{0, 0, 120, 200};
    AddProbe(w, "label", [&](Gui& gui) {
        // Wrapping is not asked for here, so the line break comes from the newline alone.
        gui.drawText({0, 300, 800, 100}, "one\ntwo", 20, TextAlign::Left);
        gui.drawText(narrow, "alpha beta gamma delta", 20, TextAlign::Left, true);
    });
    w.frames();
    const auto glyphs = w.quads(Gui::kFontTexture);
    // Newlines and spaces leave no quads: 3 + 3 letters in the first text, 5 + 4 + 5 + 5 in the
    // second. The quads follow the order of the draw calls, which is why the first six can be
    // split off below.
    ASSERT_EQ(glyphs.size(), 6u + 19u);
    // "one" then "two" a line lower, both starting at the left edge.
    const std::vector<GuiQuad> first(glyphs.begin(), glyphs.begin() + 3);
    const std::vector<GuiQuad> second(glyphs.begin() + 3, glyphs.begin() + 6);
    // Two pixels of overlap are allowed, since glyph boxes need not match the line height exactly.
    EXPECT_GT(SpanOf(second).top, SpanOf(first).bottom - 2.0f);
    EXPECT_NEAR(SpanOf(second).left, SpanOf(first).left, 3.0f);
    // The wrapped paragraph stays inside the narrow box and takes several lines.
    const Span wrapped = SpanOf({glyphs.begin() + 6, glyphs.end()});
    EXPECT_LE(wrapped.right, narrow.width + 1.0f);
    // Ink taller than the measured height of one line means that the text was broken.
    EXPECT_GT(wrapped.bottom - wrapped.top, w.gui().measureText("a", 20).y);
}

namespace {

// The arguments of one drawText call, in the order in which they are passed.
struct TextDraw {
    Rect rect;
    std::string text;
    float size;
    TextAlign align;
    bool wrap;
};

struct LayoutCase {
    const char* name;
    TextDraw changed; // drawn after the base text has been drawn for a few frames
};

const TextDraw kBaseText{{20, 40, 300, 60}, "Targets 12", 24, TextAlign::Left, true};

// Shows the texts one after another in the same world and returns the glyphs of the last one, so
// earlier entries matter only through what the GUI keeps between frames.
std::vector<GuiQuad> DrawnAfter(const std::vector<TextDraw>& passes) {
    UiWorld w;
    size_t pass = 0;
    // The painter captures the pass number by reference: the loop below advances it, and the next
    // frames draw the new entry.
    AddProbe(w, "label", [&](Gui& gui) {
        const TextDraw& d = passes[std::min(pass, passes.size() - 1)];
        gui.drawText(d.rect, d.text, d.size, d.align, d.wrap);
    });
    for (pass = 0; pass < passes.size(); ++pass)
        w.frames();
    return w.quads(Gui::kFontTexture);
}

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// case.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLayouts : public testing::TestWithParam<LayoutCase> {};

} // namespace

// A layout kept from earlier frames is used only for the same text, size, rectangle and options.
TEST_P(TextLayouts, ChangedTextIsLaidOutAfresh) {
    const TextDraw& changed = GetParam().changed;
    // Going back and forth catches a layout reused for the wrong text in either direction, and
    // also one that is spoilt by being used again.
    const auto warm = DrawnAfter({kBaseText, kBaseText, changed, kBaseText, changed});
    // A new world that has never drawn the base text gives the reference.
    const auto fresh = DrawnAfter({changed});
    ASSERT_EQ(warm.size(), fresh.size());
    for (size_t i = 0; i < warm.size(); ++i) {
        // Compared exactly, with no tolerance: a kept layout must give the very same corners as a
        // new one.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(warm[i].corners[k], fresh[i].corners[k]) << "glyph " << i;
        // The texture coordinates tell glyphs apart where the boxes might match, as with the last
        // digit of "12" and "13".
        EXPECT_EQ(warm[i].uv0, fresh[i].uv0) << "glyph " << i;
    }
}

// Each case differs from the base in one respect, apart from Same, which must match it, and
// NoWrap, which also takes the narrow rectangle of WrapWidth so that turning wrapping off makes a
// difference.
INSTANTIATE_TEST_SUITE_P(
    Changes, TextLayouts,
    testing::Values(
        LayoutCase{"Same", kBaseText},
        LayoutCase{"Text", {kBaseText.rect, "Targets 13", 24, TextAlign::Left, true}},
        LayoutCase{"Size", {kBaseText.rect, "Targets 12", 30, TextAlign::Left, true}},
        LayoutCase{"Position", {{25, 40, 300, 60}, "Targets 12", 24, TextAlign::Left, true}},
        LayoutCase{"Height", {{20, 40, 300, 90}, "Targets 12", 24, TextAlign::Left, true}},
        LayoutCase{"WrapWidth", {{20, 40, 60, 60}, "Targets 12", 24, TextAlign::Left, true}},
        LayoutCase{"Alignment", {kBaseText.rect, "Targets 12", 24, TextAlign::Right, true}},
        LayoutCase{"NoWrap", {{20, 40, 60, 60}, "Targets 12", 24, TextAlign::Left, false}}),
    ts::test::CaseName());
