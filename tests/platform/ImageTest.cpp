// Images: partial fills in both directions, tint and clamping.
#include "CaseName.h"
#include "UiTestKit.h"

#include "ui/Image.h"

using namespace ts;
using ui_test::UiWorld;

// Draws an Image straight into a GUI draw list and checks the quads that come out: how many there
// are, their corners, texture coordinates and colour. A test builds a UiWorld, calls beginGui,
// then passes draw a rectangle, a sprite and a tint. The fill settings decide how much of the
// rectangle is kept, and the two alphas decide whether a quad is added at all.
TEST(Image, FillsPartOfItsRectangleFromTheChosenEdge) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect rect; // of the 200 x 100 image at (0, 0)
        Vec2 uv0, uv1;
    };
    // The texture is cropped along with the rectangle, not squeezed into it: Horizontal from End
    // at 0.25 keeps the last 50 of 200 units, so x starts at 150 and u at 0.75. Vertical from
    // Start keeps the half with the larger y, 50 to 100. None ignores its 0.3.
    const Case cases[] = {
        {FillMethod::None, FillOrigin::Start, 0.3f, {0, 0, 200, 100}, {0, 0}, {1, 1}},
        {FillMethod::Horizontal, FillOrigin::Start, 0.25f, {0, 0, 50, 100}, {0, 0}, {0.25f, 1}},
        {FillMethod::Horizontal, FillOrigin::End, 0.25f, {150, 0, 50, 100}, {0.75f, 0}, {1, 1}},
        {FillMethod::Vertical, FillOrigin::Start, 0.5f, {0, 50, 200, 50}, {0, 0.5f}, {1, 1}},
        {FillMethod::Vertical, FillOrigin::End, 0.5f, {0, 0, 200, 50}, {0, 0}, {1, 0.5f}},
        {FillMethod::Horizontal, FillOrigin::Start, 1.7f, {0, 0, 200, 100}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        UiWorld w;
        Image image;
        image.sprite.path = "textures/healthbar_fill.png";
        image.color = {1, 0, 0, 1};
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        // Set on the field, not through setFillAmount, so the 1.7 case shows that draw itself
        // limits the amount to a full rectangle.
        image.fillAmount = c.amount;
        w.gui().beginGui();
        image.draw(w.gui(), {0, 0, 200, 100}, image.sprite, {0.5f, 1, 1, 1});
        ASSERT_EQ(w.gui().drawList().size(), 1u);
        const GuiQuad& q = w.gui().drawList()[0];
        // Corners 0 and 2 lie diagonally opposite, so checking these two fixes both position and
        // size.
        EXPECT_EQ(q.corners[0], Vec2(c.rect.x, c.rect.y)) << int(c.method) << " " << c.amount;
        EXPECT_EQ(q.corners[2], Vec2(c.rect.x + c.rect.width, c.rect.y + c.rect.height));
        EXPECT_EQ(q.uv0, c.uv0);
        EXPECT_EQ(q.uv1, c.uv1);
        EXPECT_EQ(q.color, Vec4(0.5f, 0, 0, 1)) << "image colour times the button's tint";
    }
}

TEST(Image, EmptyFillsDrawNothingAndNoSpriteDrawsPlainColour) {
    UiWorld w;
    Image image;
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.0f;
    w.gui().beginGui();
    image.draw(w.gui(), {0, 0, 10, 10}, image.sprite, Vec4(1));
    EXPECT_TRUE(w.gui().drawList().empty());
    // The setter clamps what it stores, so -3 reads back as 0.
    image.setFillAmount(-3.0f);
    EXPECT_EQ(image.fillAmount, 0.0f);
    image.setFillAmount(0.5f);
    // There is no second beginGui, so the count of 1 below also relies on the empty fill having
    // added nothing.
    image.draw(w.gui(), {0, 0, 10, 10}, image.sprite, Vec4(1));
    ASSERT_EQ(w.gui().drawList().size(), 1u);
    EXPECT_EQ(w.gui().drawList()[0].texture, "");
}

namespace {

struct ClearCase {
    const char* name;
    float colorAlpha;
    float tintAlpha;
    bool drawn;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class TransparentImages : public testing::TestWithParam<ClearCase> {};

} // namespace

// The hit flash leaves its images at alpha 0 or a little below; they cost no quad.
TEST_P(TransparentImages, DrawOnlyWhenSomethingShows) {
    const ClearCase& c = GetParam();
    UiWorld w;
    Image image;
    image.color = {1, 1, 1, c.colorAlpha};
    w.gui().beginGui();
    image.draw(w.gui(), {0, 0, 1280, 720}, image.sprite, Vec4(1, 1, 1, c.tintAlpha));
    // The colours multiply, so one alpha of 0 is enough to drop the quad, while 0.01 times 1 still
    // draws.
    EXPECT_EQ(w.gui().drawList().size(), c.drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Alphas, TransparentImages,
                         testing::Values(ClearCase{"ClearColour", 0.0f, 1.0f, false},
                                         ClearCase{"BelowZero", -0.01f, 1.0f, false},
                                         ClearCase{"ClearTint", 1.0f, 0.0f, false},
                                         ClearCase{"Faint", 0.01f, 1.0f, true},
                                         ClearCase{"Opaque", 1.0f, 1.0f, true}),
                         ts::test::CaseName());
