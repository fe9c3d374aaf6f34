// Menus without a pointer: Tab, arrows and the d-pad move a visible focus between the shown
// buttons; Enter, Space and A press the focused one.
#include "UiTestKit.h"

#include "ui/Button.h"
#include "ui/FocusNavigator.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

using namespace ts;
using ui_test::UiWorld;

namespace {

// Builds a small menu from JSON, feeds it key, gamepad or finger events, runs frames and reads
// back which button has the focus. Clicking a button writes its name into the Log text, so the log
// tells a press apart from a mere move of the focus. Input must be sent before the frame that is
// to act on it, which the key and pad helpers take care of. With no focus shown, the first
// navigation key or press only brings it up on the first button.
Json Placed(Vec2 centre, Vec2 size) {
    // With both anchors on the same corner the offsets are plain pixel coordinates, y growing
    // downwards: centre (200, 100) and size (100, 40) give (150, 80) to (250, 120).
    return {{"type", "UiRect"},
            {"anchorMin", {0, 0}},
            {"anchorMax", {0, 0}},
            {"offsetMin", {centre.x - size.x / 2, centre.y - size.y / 2}},
            {"offsetMax", {centre.x + size.x / 2, centre.y + size.y / 2}}};
}

Json MenuButton(const char* name, Vec2 centre) {
    // The target is found by path, so these buttons work only under a root named Canvas that has a
    // child named Log.
    const Json say = {{"object", "Canvas/Log"},
                      {"component", "Text"},
                      {"operation", "SetText"},
                      {"argument", name}};
    return {{"name", name},
            {"components", Json::array({Placed(centre, {100, 40}),
                                        {{"type", "Button"}, {"onClick", Json::array({say})}}})}};
}

// Three buttons in a row and one below the middle; `cover` puts a blocking image over Right.
struct Menu {
    UiWorld w;
    explicit Menu(bool cover = false) {
        // The order of the children is also the order in which Tab visits the buttons.
        Json children =
            Json::array({{{"name", "Log"}, {"components", Json::array({{{"type", "Text"}}})}},
                         MenuButton("Left", {200, 100}),
                         MenuButton("Middle", {400, 100}),
                         MenuButton("Right", {600, 100}),
                         MenuButton("Below", {400, 300})});
        // The image is added after the buttons and, at 120 x 60, reaches 10 pixels past the 100 x
        // 40 button on every side.
        if (cover)
            children.push_back(
                {{"name", "Lock"},
                 {"components", Json::array({Placed({600, 100}, {120, 60}),
                                             {{"type", "Image"}, {"blocksPointer", true}}})}});
        w.build({{"name", "Canvas"},
                 {"components", Json::array({{{"type", "Canvas"}}})},
                 {"children", children}});
        w.frames();
    }
    // Press and release both arrive before the frame, so a tap shorter than a frame must still
    // count.
    void key(const char* k) {
        w.input().keyDown(k);
        w.input().keyUp(k);
        w.frames();
    }
    // Here the button is held while the frame runs and let go afterwards, so that calling this
    // twice gives two separate presses.
    void pad(const char* b) {
        w.input().gamepadDown(b);
        w.frames();
        w.input().gamepadUp(b);
    }
    // An empty string stands for no focus.
    std::string focused() {
        const Button* b = UiSystem::Of(w.engine()).focus().focused();
        return b ? b->object().name() : "";
    }
    std::string log() { return w.scene().find("Canvas/Log")->getComponent<Text>()->text; }
};

} // namespace

TEST(FocusNavigator, TabCyclesThroughTheButtonsAndEnterPressesTheFocusedOne) {
    Menu m;
    EXPECT_EQ(m.focused(), "");
    // Return does not click anything yet, because no button was visibly focused when it was
    // pressed.
    m.key("Return");
    EXPECT_EQ(m.focused(), "Left") << "the first press only shows the focus";
    EXPECT_EQ(m.log(), "");
    std::vector<std::string> order;
    // Four steps from Left visit the other three buttons and wrap round to Left.
    for (int i = 0; i < 4; ++i) {
        m.key("Tab");
        order.push_back(m.focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Middle", "Right", "Below", "Left"}));
    // Shift has to be down during the frame that handles Tab. It reverses the direction, so the
    // focus wraps from Left back to Below.
    m.w.input().keyDown("Left Shift");
    m.key("Tab");
    m.w.input().keyUp("Left Shift");
    EXPECT_EQ(m.focused(), "Below");
    m.key("Space");
    EXPECT_EQ(m.log(), "Below");
    EXPECT_TRUE(m.w.scene().find("Canvas/Below")->getComponent<Button>()->focused());
}

TEST(FocusNavigator, ArrowsAndTheDpadMoveToTheNearestButtonThatWay) {
    struct Case {
        // The first entry is used up by showing the focus; the moves begin with the second.
        std::vector<const char*> keys;
        const char* focused;
    };
    // Every case starts with the focus on Left (the first key shows it).
    const Case cases[] = {
        {{"Right"}, "Left"},
        {{"Right", "Right"}, "Middle"},
        {{"Right", "Right", "Right"}, "Right"},
        {{"Right", "Right", "Down"}, "Below"},
        {{"Right", "Left"}, "Left"},
        {{"Right", "Up"}, "Left"},
        {{"dpright", "dpright", "dpdown"}, "Below"},
    };
    // In Right, Right, Down the first key shows Left, the second moves to Middle and the third to
    // Below, straight under it. With no button that way the focus stays put: unlike Tab, arrows do
    // not wrap.
    for (const Case& c : cases) {
        Menu m;
        for (const char* k : c.keys) {
            if (std::string(k).starts_with("dp"))
                m.pad(k);
            else
                m.key(k);
        }
        EXPECT_EQ(m.focused(), c.focused) << c.keys.size() << " keys, last " << c.keys.back();
    }
    Menu m;
    m.pad("a");
    m.pad("a");
    EXPECT_EQ(m.log(), "Left") << "the gamepad's A presses too";
}

TEST(FocusNavigator, ACoveredButtonCannotTakeTheFocus) {
    Menu m(true);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        m.key("Tab");
        order.push_back(m.focused());
    }
    // Tab passes over Right, from Middle to Below, instead of stopping on a button that cannot be
    // pressed.
    EXPECT_EQ(order, (std::vector<std::string>{"Left", "Middle", "Below", "Left"}));
}

TEST(FocusNavigator, InFlightThereIsNoFocus) {
    Menu m;
    m.key("Tab");
    EXPECT_EQ(m.focused(), "Left");
    // The layer is added as a second root while the menu stays in the scene, so the buttons are
    // still there but may not be focused.
    m.w.build({{"name", "_Touch Controller"},
               {"components", Json::array({{{"type", "TouchControls"}}})}});
    m.w.frames();
    EXPECT_EQ(m.focused(), "") << "a shown touch-control layer drops the focus";
    m.key("Tab");
    m.key("Space");
    EXPECT_EQ(m.focused(), "");
    EXPECT_EQ(m.log(), "");
}

TEST(FocusNavigator, TheFocusFrameIsDrawnAroundTheButtonAndAPointerPressHidesIt) {
    Menu m;
    m.key("Tab");
    m.w.frames();
    const auto& list = m.w.gui().drawList();
    ASSERT_GE(list.size(), 4u);
    // The frame is four quads, one per edge, with the top edge first among them.
    const GuiQuad& top = list[list.size() - 4]; // the frame's top edge, drawn last
    EXPECT_EQ(top.texture, "");
    EXPECT_EQ(top.color, FocusNavigator().frameColor);
    // Left covers x 150 to 250 and y 80 to 120. The edge lies outside it: it starts 3 pixels
    // further left, and its lower side touches the button's top.
    EXPECT_NEAR(top.corners[0].x, 150 - 3, ts::test::kNear);
    EXPECT_NEAR(top.corners[2].y, 80, ts::test::kNear);
    // This point is on no button: Right, the nearest in its row, ends at x 650. A press anywhere
    // else hides the focus too.
    m.w.input().fingerDown(1, {700, 400});
    m.w.frames();
    EXPECT_EQ(m.focused(), "");
    // The buttons have no image and the log is blank, so the frame was all there was to draw.
    EXPECT_TRUE(m.w.gui().drawList().empty());
}
