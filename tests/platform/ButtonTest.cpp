// Buttons: bindings on a press released over them, blocking images, hover and pressed looks,
// pointer enter and leave events, scripted clicks.
#include "UiTestKit.h"

#include "app/Runner.h"
#include "engine/TypeRegistry.h"
#include "services/AdService.h"
#include "services/AppServices.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

using namespace ts;
using ui_test::UiWorld;

namespace {

// Counts the pointer events its object receives.
class HoverProbe : public Component {
public:
    // The counts start at zero with each Menu, since it builds new objects, so a test reads totals
    // since its own start.
    int enters = 0;
    int exits = 0;
    int clicks = 0;
    void onPointerEnter() override { ++enters; }
    void onPointerExit() override { ++exits; }
    void onPointerClick() override { ++clicks; }
};

} // namespace

// Registered by name so that the JSON from ButtonObject can ask for a "HoverProbe" component.
TS_COMPONENT(HoverProbe) {}

namespace {

// Both anchors sit at the origin, so the offsets are plain coordinates: centre (400, 100) with
// size (100, 40) spans (350, 80) to (450, 120). The tests can therefore tap at the same centres
// they build with.
Json Rect(Vec2 centre, Vec2 size) {
    return {{"type", "UiRect"},
            {"anchorMin", {0, 0}},
            {"anchorMax", {0, 0}},
            {"offsetMin", {centre.x - size.x / 2, centre.y - size.y / 2}},
            {"offsetMax", {centre.x + size.x / 2, centre.y + size.y / 2}}};
}

// A binding that overwrites the text of Canvas/Log. As each call replaces the last, the log shows
// which binding ran latest, not how many ran.
Json SetText(const char* text) {
    return {{"object", "Canvas/Log"},
            {"component", "Text"},
            {"operation", "SetText"},
            {"argument", text}};
}

// Buttons made here share one size and one sprite, so they differ in name, place, bindings and the
// extra fields.
Json ButtonObject(const char* name, Vec2 centre, Json bindings,
                  Json buttonFields = Json::object()) {
    Json button = {{"type", "Button"}, {"onClick", bindings}};
    // Merged last, so a field given by the caller wins over one set above.
    button.update(buttonFields);
    return {{"name", name},
            {"components", Json::array({Rect(centre, {100, 40}),
                                        {{"type", "Image"}, {"sprite", "textures/button.png"}},
                                        button,
                                        {{"type", "HoverProbe"}}})}};
}

// The main menu in miniature: a button, a locked button under its lock overlay, a hidden
// pause panel, a greyed-out button and a text the bindings write to.
struct Menu {
    UiWorld w;
    Menu() {
        // At 120 by 60 around the same centre, the lock covers the whole 100 by 40 "Locked" button
        // with a margin of 10 on each side. It has no Button or HoverProbe of its own.
        Json lock = {{"name", "Lock"},
                     {"components", Json::array({Rect({400, 300}, {120, 60}),
                                                 {{"type", "Image"},
                                                  {"sprite", "textures/lock_overlay.png"},
                                                  {"blocksPointer", true}}})}};
        Json pause = ButtonObject("Pause", {600, 100}, Json::array({SetText("paused")}));
        pause["active"] = false;
        // The order of the children matters: "Lock" comes after "Locked" and so lies on top of it.
        w.build({{"name", "Canvas"},
                 {"components", Json::array({{{"type", "Canvas"}}})},
                 {"children",
                  Json::array({{{"name", "Log"}, {"components", Json::array({{{"type", "Text"}}})}},
                               ButtonObject("Play", {400, 100},
                                            Json::array({SetText("first"), SetText("second")})),
                               ButtonObject("Locked", {400, 300}, Json::array({SetText("locked")})),
                               lock,
                               pause,
                               ButtonObject("Greyed", {200, 100}, Json::array({SetText("greyed")}),
                                            {{"interactable", false}})})}});
    }
    std::string log() { return w.scene().find("Canvas/Log")->getComponent<Text>()->text; }
    // The lookup is not checked, so the path must name an object under Canvas that carries a
    // probe; "Lock" and "Log" do not.
    HoverProbe& probe(const char* path) {
        return *w.scene().find(std::string("Canvas/") + path)->getComponent<HoverProbe>();
    }
    Button& button(const char* path) {
        return *w.scene().find(std::string("Canvas/") + path)->getComponent<Button>();
    }
};

} // namespace

TEST(Button, APressReleasedOverItCallsTheBindingsInOrder) {
    // Each pointer gets a new Menu, so the text and the click count cannot come from the other
    // one.
    for (long finger : {3L, -1L}) { // a touch, and the mouse
        Menu m;
        m.w.tap(finger, {400, 100});
        // The bindings write "first" and then "second"; in the reverse order "first" would be
        // left.
        EXPECT_EQ(m.log(), "second") << "finger " << finger;
        // Two bindings, but one click event for the object.
        EXPECT_EQ(m.probe("Play").clicks, 1);
    }
}

TEST(Button, APressThatLeavesTheButtonOrStartsElsewhereDoesNotClick) {
    Menu m;
    // First gesture: pressed on Play, then moved to y 200, well outside its span of 80 to 120, and
    // released there. A frame runs after each event so that the pressed look can be checked
    // between them.
    m.w.input().fingerDown(1, {400, 100});
    m.w.frames();
    EXPECT_TRUE(m.button("Play").pressed());
    m.w.input().fingerMove(1, {400, 200});
    m.w.frames();
    EXPECT_FALSE(m.button("Play").pressed()) << "the pressed look goes with the finger";
    m.w.input().fingerUp(1, {400, 200});
    m.w.frames();
    // Second gesture: pressed on empty canvas and released over Play. Being over the button at the
    // release is not enough; the press must have begun there.
    m.w.input().fingerDown(2, {700, 400});
    m.w.frames();
    m.w.input().fingerMove(2, {400, 100});
    m.w.input().fingerUp(2, {400, 100});
    m.w.frames();
    // Checked once for both gestures, as either click would have left its mark.
    EXPECT_EQ(m.log(), "");
    EXPECT_EQ(m.probe("Play").clicks, 0);
}

TEST(Button, ALockOverlayAboveAButtonTakesThePress) {
    Menu m;
    m.w.tap(1, {400, 300});
    EXPECT_EQ(m.log(), "") << "the overlay is on top";
    // The same tap is repeated without the overlay, which proves that the position was right and
    // the overlay alone held the press back.
    m.w.scene().find("Canvas/Lock")->setActive(false);
    m.w.tap(1, {400, 300});
    EXPECT_EQ(m.log(), "locked") << "with the overlay hidden the button takes it";
}

TEST(Button, AFullScreenAdvertTakesThePressUntilItCloses) {
    Menu m;
    AppServices::Of(m.w.engine()).forceNetworkReachable(true);
    auto advert = AdService::Of(m.w.engine()).createInterstitial("test");
    advert->load();
    m.w.frames(60); // the house advert loads after half a second
    advert->show();
    // An assertion, because with no advert on the screen the tap below would reach the button and
    // the test would prove nothing.
    ASSERT_TRUE(advert->showing());
    m.w.tap(1, {400, 100});
    EXPECT_EQ(m.log(), "") << "the advert covers the button";
    advert->destroy();
    // The repeated tap shows that destroying the advert frees the button beneath it.
    m.w.tap(1, {400, 100});
    EXPECT_EQ(m.log(), "second");
}

TEST(Button, NonInteractableButtonsTakeThePressButDoNothing) {
    Menu m;
    m.w.tap(1, {200, 100});
    EXPECT_EQ(m.log(), "");
    m.w.frames();
    const Button& greyed = m.button("Greyed");
    // The look is asked for directly, with the button's own sprite, and its tint must be the
    // disabled colour.
    EXPECT_EQ(greyed.look(Texture{"textures/button.png"}).tint, greyed.disabledColor);
}

TEST(Button, HoverSendsEnterAndExitAndShowsTheHoverLook) {
    Menu m;
    m.w.input().setMouse({400, 100}, true);
    // Three frames with the mouse at rest must give one enter event, not one for each frame.
    m.w.frames(3);
    EXPECT_EQ(m.probe("Play").enters, 1);
    EXPECT_EQ(m.probe("Play").exits, 0);
    EXPECT_TRUE(m.button("Play").hovered());
    m.w.frames();
    // The other buttons are drawn with the same sprite, so a quad has to match both the sprite and
    // Play's hover colour.
    bool tinted = false;
    for (const GuiQuad& q : m.w.gui().drawList())
        tinted = tinted ||
                 (q.texture == "textures/button.png" && q.color == m.button("Play").hoverColor);
    EXPECT_TRUE(tinted) << "the hovered button is drawn in its hover colour";

    m.w.input().setMouse({400, 300}, true); // onto the lock overlay: not a button
    m.w.frames();
    EXPECT_EQ(m.probe("Play").exits, 1);
    EXPECT_FALSE(m.button("Play").hovered());
    EXPECT_EQ(m.probe("Locked").enters, 0) << "the overlay hides the locked button";
}

TEST(Button, HidingAHoveredButtonSendsItsExit) {
    Menu m;
    m.w.input().setMouse({400, 100}, true);
    m.w.frames();
    // The mouse does not move here: the exit has to come from the button disappearing under it.
    m.w.scene().find("Canvas/Play")->setActive(false);
    m.w.frames();
    EXPECT_EQ(m.probe("Play").exits, 1);
}

TEST(Button, ScriptedClicksPressTheCentreOfTheirObject) {
    Menu m;
    std::vector<InputEvent> script;
    // Reading returns an error text, empty on success; without the script the loop below would
    // have nothing to apply.
    ASSERT_EQ(ReadInputScript(TS_TEST_FIXTURES "/ui/clicks.jsonl", script), "");
    std::vector<std::string> logs;
    size_t next = 0;
    for (long frame = 1; frame <= 5; ++frame) {
        // Applies the events due by this frame before the frame runs. The script must be in frame
        // order, since an event for a later frame holds back those listed after it.
        while (next < script.size() && script[next].frame <= frame)
            ApplyInputEvent(m.w.engine(), script[next++]);
        m.w.frames();
        // One entry for each frame, so a later click that wrongly got through would show at the
        // frame where it happened.
        logs.push_back(m.log());
    }
    // Play clicks; the locked button is under its overlay; the missing and the hidden object
    // are reported; the greyed-out button does nothing.
    EXPECT_EQ(logs, (std::vector<std::string>{"second", "second", "second", "second", "second"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "'Canvas/Locked' taken by 'Canvas/Lock'"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no object 'Canvas/Nowhere'"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Canvas/Pause' is hidden"));
    // The greyed-out button's object gets no click event either, which the log alone would not
    // show.
    EXPECT_EQ(m.probe("Greyed").clicks, 0);
}
