// Enemy health bars: when they show, where they are drawn, how full and in which colour.
#include "CaseName.h"
#include "combat/CombatTestKit.h"

#include "enemies/enemyHealthBar.h"
#include "engine/Log.h"
#include "player/GlobalGameState.h"
#include "render/Gui.h"

namespace {

using combat_test::CombatWorld;

constexpr const char* kBack = "textures/healthbar_back.png";
constexpr const char* kFill = "textures/healthbar_fill.png";

// A world with a camera, one enemy carrying the bar and, on request, a wall between them. The two
// textures are statics shared by all tests, so each construction sets them again.
struct Bar {
    CombatWorld w;
    enemyHealthBar* bar = nullptr;

    explicit Bar(const ts::Vec3& at, bool blocker = false) {
        GlobalGameState::healthBarBackTexture = {kBack};
        GlobalGameState::healthBarFillTexture = {kFill};
        // The camera is built before the enemy because a bar that finds no camera when it is
        // created never draws.
        w.build({{"name", "Main Camera"}, {"components", {{{"type", "Camera"}}}}});
        // The wall stands halfway to the enemy: for an enemy at z 100 it is at z 50, 20 wide and
        // high, across the line of sight from the origin.
        if (blocker)
            w.build({{"name", "wall"},
                     {"position", {at.x / 2, at.y / 2, at.z / 2}},
                     {"scale", {20, 20, 1}},
                     {"components", {{{"type", "BoxShape"}}}}});
        ts::Object* enemy = w.build({{"name", "enemy"},
                                     {"position", {at.x, at.y, at.z}},
                                     {"components", {{{"type", "enemyHealthBar"}}}}});
        bar = enemy->getComponent<enemyHealthBar>();
    }
    const std::vector<ts::GuiQuad>& drawn() { return ts::Gui::Of(w.engine).drawList(); }
};

// What the bar shows after a number of frames. `visible` and `drawn` are separate results: a bar
// near enough and in sight is visible, yet it draws nothing while its point lies outside the
// central box.
struct VisibilityCase {
    const char* name;
    ts::Vec3 at;
    int frames;
    bool pausedLast;
    bool visible;
    bool drawn;
};
void PrintTo(const VisibilityCase& c, std::ostream* os) {
    *os << c.name;
}

// Several rows sit on either side of a limit: frame 3 is still hidden and frame 4 shows, distance
// 400 shows and 400.5 does not. The paused row runs five normal frames first, so its bar has
// already shown and must hide again.
const VisibilityCase kVisibility[] = {
    {"CentredAndNear", {0, 0, 100}, 4, false, true, true},
    {"FirstThreeFrames", {0, 0, 100}, 3, false, false, false},
    {"AtFourHundred", {0, 0, 400}, 4, false, true, true},
    {"BeyondFourHundred", {0, 0, 400.5f}, 4, false, false, false},
    {"BehindTheCamera", {0, 0, -100}, 4, false, false, false},
    {"TooCloseAlongTheView", {0.5f, 0, 0.5f}, 4, false, false, false},
    {"OutsideTheCentralBox", {10, 0, 100}, 4, false, true, false},
    {"BelowTheCentralBox", {0, -10, 100}, 4, false, true, false},
    {"Paused", {0, 0, 100}, 6, true, false, false},
};

class enemyHealthBarVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(enemyHealthBarVisibility, ShowsOnlyNearTheScreenCentre) {
    const VisibilityCase& c = GetParam();
    Bar b(c.at);
    for (int i = 0; i < c.frames; ++i) {
        // The time scale drops just before the last frame, so that frame alone runs paused.
        if (c.pausedLast && i == c.frames - 1)
            b.w.engine.setTimeScale(0.0f);
        b.w.frames(1);
    }
    EXPECT_EQ(b.bar->visible, c.visible);
    // A drawn bar is two quads, the back and the fill.
    EXPECT_EQ(b.drawn().size(), c.drawn ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, enemyHealthBarVisibility, ::testing::ValuesIn(kVisibility),
                         ts::test::CaseName());

// The three hidden frames at the start are counted in running frames. Five paused frames add
// nothing, so three more still hide the bar and the fourth shows it.
TEST(enemyHealthBarVisibility, PauseDoesNotCountFrames) {
    Bar b({0, 0, 100});
    b.w.engine.setTimeScale(0.0f);
    b.w.frames(5);
    b.w.engine.setTimeScale(1.0f);
    b.w.frames(3);
    EXPECT_FALSE(b.bar->visible);
    b.w.frames(1);
    EXPECT_TRUE(b.bar->visible);
}

TEST(enemyHealthBarVisibility, HiddenBehindACollider) {
    // Same place as the CentredAndNear row, so the wall alone accounts for the bar staying hidden.
    Bar b({0, 0, 100}, true);
    b.w.frames(4);
    EXPECT_FALSE(b.bar->visible);
}

// In a loaded scene the bar finds the camera listed after its enemy: the whole scene is
// there when the bar wakes.
TEST(enemyHealthBarVisibility, FindsACameraListedAfterItsEnemy) {
    CombatWorld w;
    GlobalGameState::healthBarBackTexture = {kBack};
    GlobalGameState::healthBarFillTexture = {kFill};
    ASSERT_EQ(w.engine.loadScene("bar_before_camera"), "");
    w.frames(4);
    const enemyHealthBar* bar = w.scene().find("enemy")->getComponent<enemyHealthBar>();
    EXPECT_NE(bar->mainCamera.get(), nullptr);
    EXPECT_TRUE(bar->visible);
    EXPECT_EQ(ts::Gui::Of(w.engine).drawList().size(), 2u);
}

// A bar that found no camera when it was created says so once, with its object's path, and
// never draws.
TEST(enemyHealthBarVisibility, WithoutACameraLogsOnceWithItsPath) {
    CombatWorld w;
    // The log is shared by all tests in the process; lines left by an earlier one would spoil the
    // count.
    ts::Log::Clear();
    w.build({{"name", "convoy"},
             {"position", {0, 0, 100}},
             {"children", {{{"name", "truck"}, {"components", {{{"type", "enemyHealthBar"}}}}}}}});
    w.frames(10);
    int lines = 0;
    // Each matching line adds 1. A warning repeated in every frame would give 10 here.
    for (const ts::LogLine& line : ts::Log::Lines())
        lines += line.level == ts::LogLevel::Warning &&
                 line.text.find("enemyHealthBar on 'convoy/truck'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(ts::Gui::Of(w.engine).drawList().empty());
}

// Full and current health put in, and the health and fill width in pixels expected back. The width
// is 30 * health / full: 50 of 100 gives 15. Health below zero is held at 0, and a full value of 0
// gives width 0 instead of a division by zero.
struct FillCase {
    float full, current;
    float health, width;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << "full " << c.full << " current " << c.current;
}

class enemyHealthBarFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(enemyHealthBarFill, FillWidthFollowsHealth) {
    const FillCase& c = GetParam();
    Bar b({0, 0, 100});
    b.bar->InitHealth(c.full);
    b.bar->RecvHealthVal(c.current);
    b.w.frames(4);
    EXPECT_FLOAT_EQ(b.bar->health, c.health);
    // An empty bar still adds its fill quad, with width 0, so the count is 2 in every row.
    ASSERT_EQ(b.drawn().size(), 2u);
    const ts::GuiQuad& back = b.drawn()[0];
    const ts::GuiQuad& fill = b.drawn()[1];
    EXPECT_EQ(back.texture, kBack);
    EXPECT_EQ(fill.texture, kFill);
    // Centred on the projected point (640, 360 from the bottom), one pixel above it.
    EXPECT_NEAR(back.corners[0].x, 625.0f, ts::test::kNear);
    EXPECT_NEAR(back.corners[0].y, 359.0f, ts::test::kNear);
    // Corners 0 and 2 are diagonally opposite, so their differences are the width and the height:
    // the back runs from 625 to 655 and from 359 to 362.
    EXPECT_NEAR(back.corners[2].x - back.corners[0].x, 30.0f, ts::test::kNear);
    EXPECT_NEAR(back.corners[2].y - back.corners[0].y, 3.0f, ts::test::kNear);
    // The fill shares the back's left edge and shrinks from the right: at half health it ends at
    // 640.
    EXPECT_NEAR(fill.corners[0].x, 625.0f, ts::test::kNear);
    EXPECT_NEAR(fill.corners[2].x - fill.corners[0].x, c.width, ts::test::kNear);
}

INSTANTIATE_TEST_SUITE_P(Widths, enemyHealthBarFill,
                         ::testing::Values(FillCase{100, 100, 100, 30}, FillCase{100, 50, 50, 15},
                                           FillCase{100, 0, 0, 0}, FillCase{100, -5, 0, 0},
                                           FillCase{0, 0, 0, 0}),
                         ts::test::CaseName()); // no full value: no fill

TEST(enemyHealthBarFill, NoTexturesDrawNothing) {
    Bar b({0, 0, 100});
    // Cleared after the constructor, which sets them. Missing textures stop the drawing but leave
    // `visible` true.
    GlobalGameState::healthBarBackTexture = {};
    GlobalGameState::healthBarFillTexture = {};
    b.w.frames(4);
    EXPECT_TRUE(b.bar->visible);
    EXPECT_TRUE(b.drawn().empty());
}

TEST(enemyHealthBarFill, TheFillTakesThePalettesHealthColourTheBackItsOwn) {
    struct Case {
        const char* name;
        MarkerPalette palette;
        ts::Vec4 fill;
    };
    const Case cases[] = {
        {"default: the white texture as it is", MarkerPalette::Default, ts::Vec4(1.0f)},
        {"deuteranopia", MarkerPalette::Deuteranopia,
         ColoursOf(MarkerPalette::Deuteranopia).health},
        {"protanopia", MarkerPalette::Protanopia, ColoursOf(MarkerPalette::Protanopia).health},
        {"tritanopia", MarkerPalette::Tritanopia, ColoursOf(MarkerPalette::Tritanopia).health},
    };
    for (const Case& c : cases) {
        Bar b({0, 0, 100});
        // The palette is set once the bar exists and still takes effect, so the bar must not fix
        // its colour at creation.
        GlobalGameState::palette = c.palette;
        b.w.frames(4);
        // Put back before the assertions: a failing ASSERT leaves the test at once and would hand
        // this palette to the tests after it.
        GlobalGameState::palette = MarkerPalette::Default;
        ASSERT_EQ(b.drawn().size(), 2u) << c.name;
        EXPECT_EQ(b.drawn()[0].color, ts::Vec4(1.0f)) << c.name;
        EXPECT_EQ(b.drawn()[1].color, c.fill) << c.name;
    }
}

} // namespace
