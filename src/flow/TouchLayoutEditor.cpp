/*
 * Turns touches, keys and buttons into move and resize requests on `arranger`, which holds the
 * zones in screen pixels and applies the spacing rules. open() converts a layout to pixels,
 * update() refits when the screen or its insets change and then runs pointer() before keys(), and
 * onGUI() draws what they left. Done() converts the pixels back to a layout for the settings
 * panel, while Cancel() leaves it untouched. `laidFor_` has to match the screen size the zones are
 * in pixels of, since fitScreen() converts them through it.
 */
#include "flow/TouchLayoutEditor.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "flow/AllGUI.h"
#include "flow/SettingsPanel.h"
#include "mission/RadarSystem.h"
#include "render/Gui.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>

TS_COMPONENT(TouchLayoutEditor) {
    t.field("page", &TouchLayoutEditor::page);
    t.state("selected", &TouchLayoutEditor::selected);
    t.operation("ResetLayout", &TouchLayoutEditor::ResetLayout);
    t.operation("Done", &TouchLayoutEditor::Done);
    t.operation("Cancel", &TouchLayoutEditor::Cancel);
    t.operation("NextZone", &TouchLayoutEditor::NextZone);
    t.operation("PreviousZone", &TouchLayoutEditor::PreviousZone);
}

namespace {

// An arrow press moves or resizes by this share of the screen's shorter side; held past the
// delay, the zone goes on at the speed (shares a second).
constexpr float kStepShare = 0.025f;
constexpr float kRepeatDelay = 0.35f;
constexpr float kRepeatSpeed = 0.3f;
constexpr float kBarMargin = 4.0f; // pixels kept clear round the bar

const ts::Vec4 kShade{0.0f, 0.0f, 0.0f, 0.65f};
const ts::Vec4 kSafeLine{0.45f, 0.75f, 1.0f, 0.9f};
const ts::Vec4 kZoneFill{1.0f, 1.0f, 1.0f, 0.18f};
const ts::Vec4 kZoneLine{1.0f, 1.0f, 1.0f, 0.85f};
const ts::Vec4 kPicked{1.0f, 0.84f, 0.35f, 1.0f};
const ts::Vec4 kHudLine{1.0f, 1.0f, 1.0f, 0.3f};
const ts::Vec4 kCrowded{1.0f, 0.3f, 0.25f, 1.0f};

// Screen y grows downward, so Down is +1: Right with Up gives (1, -1), and opposite arrows
// together cancel to 0. A key and a d-pad button for the same direction count once.
ts::Vec2 Arrows(const ts::Input& in, bool pressed) {
    const auto on = [&](const char* key, const char* button) {
        return pressed ? in.keyPressedThisFrame(key) || in.gamepadPressedThisFrame(button)
                       : in.keyHeld(key) || in.gamepadHeld(button);
    };
    return {(on("Right", "dpright") ? 1.0f : 0.0f) - (on("Left", "dpleft") ? 1.0f : 0.0f),
            (on("Down", "dpdown") ? 1.0f : 0.0f) - (on("Up", "dpup") ? 1.0f : 0.0f)};
}

// The side strips leave out the top and bottom `w` pixels, because the line colours are
// translucent and overlapping strips would show brighter corners.
void Outline(ts::Gui& gui, const ts::Rect& r, float w) {
    gui.drawRect({r.x, r.y, r.width, w});
    gui.drawRect({r.x, r.y + r.height - w, r.width, w});
    gui.drawRect({r.x, r.y + w, w, r.height - 2 * w});
    gui.drawRect({r.x + r.width - w, r.y + w, w, r.height - 2 * w});
}

// `r` less the part `hole` covers (up to four pieces).
void DrawOutside(ts::Gui& gui, const ts::Rect& r, const ts::Rect& hole) {
    const float l = std::max(r.x, hole.x), t = std::max(r.y, hole.y);
    const float rt = std::min(r.x + r.width, hole.x + hole.width);
    const float b = std::min(r.y + r.height, hole.y + hole.height);
    // A hole that misses `r`, or has no width or height, leaves the whole rectangle to draw.
    if (l >= rt || t >= b) {
        gui.drawRect(r);
        return;
    }
    // Drops the empty sides. For a line {0, 0, 100, 10} and a hole {40, -5, 20, 30}, nothing is
    // left above or below, and the pieces run from x 0 to 40 and from 60 to 100.
    const auto piece = [&](float x0, float y0, float x1, float y1) {
        if (x1 > x0 && y1 > y0)
            gui.drawRect({x0, y0, x1 - x0, y1 - y0});
    };
    piece(r.x, r.y, r.x + r.width, t);            // above the hole
    piece(r.x, b, r.x + r.width, r.y + r.height); // below
    piece(r.x, t, l, b);                          // left of it
    piece(rt, t, r.x + r.width, b);               // right of it
}

// Callers count corners from 0 to 3, so ZoneArranger::Corner has to use those values. The -1 of a
// whole-zone drag would come out as bottom right, which is why pointer() tests for it first.
ts::Vec2 CornerOf(const ts::Rect& r, int corner) {
    return {
        corner == ZoneArranger::TopLeft || corner == ZoneArranger::BottomLeft ? r.x : r.x + r.width,
        corner == ZoneArranger::TopLeft || corner == ZoneArranger::TopRight ? r.y : r.y + r.height};
}

} // namespace

void TouchLayoutEditor::start() {
    if (page)
        ts::UiSystem::Of(engine()).setKeyPage(page.get());
}

ts::Vec2 TouchLayoutEditor::screen() const {
    return {static_cast<float>(engine().screenWidth()),
            static_cast<float>(engine().screenHeight())};
}

bool TouchLayoutEditor::isOpen() const {
    return page && page->activeInHierarchy();
}

void TouchLayoutEditor::open(const std::optional<CustomLayout>& layout, bool mirrored) {
    if (!page)
        return;
    page->setActive(true);
    drag_.reset();
    refused_ = false;
    heldFor_ = 0.0f;
    // Set before fitScreen() so that it sees no change of size; otherwise zones already in current
    // pixels would be rescaled from the previous screen.
    laidFor_ = screen();
    arranger.zones = layout.value_or(CustomLayout::Standard(laidFor_, mirrored)).toPixels(laidFor_);
    fitScreen();
}

// A snapshot taken by fitScreen(), not refreshed per frame: HUD that moves while the editor stays
// open keeps its old outline until the next refit. A scene without touch controls gets no
// outlines.
void TouchLayoutEditor::collectHud() {
    hud_.clear();
    if (scene().findComponents<ts::TouchControls>().empty())
        return;
    for (const RadarSystem* radar : scene().findComponents<RadarSystem>())
        if (radar->enabled())
            hud_.push_back({radar->radarPosition.x, radar->radarPosition.y, radar->radarSize,
                            radar->radarSize});
    // The canvas's small items, and the HUD parts the pause has hidden; panels (the objective
    // card, the pause panel) and whole-screen layers (the health border) are not HUD.
    std::vector<const ts::Object*> items;
    for (const ts::Object* item : object().children())
        if (item->activeSelf() && item != page->parent())
            items.push_back(item);
    // A part still active may already be in the list as a child; adding it again would draw its
    // translucent outline twice.
    if (const auto* flow = object().getComponent<AllGUI>())
        for (const auto* part :
             {&flow->hudItem1, &flow->hudItem2, &flow->hudItem3, &flow->hudItem4, &flow->hudItem5})
            if (const ts::Object* o = part->get();
                o && std::find(items.begin(), items.end(), o) == items.end())
                items.push_back(o);
    const ts::Vec2 s = screen();
    for (const ts::Object* item : items) {
        if (!item->getComponent<ts::UiRect>() ||
            (!item->getComponent<ts::Image>() && !item->getComponent<ts::Text>()))
            continue;
        const ts::Rect r = ts::UiRect::RectOf(*item);
        // Keeps items under a tenth of the screen's area. On 800 by 480 the limit is 38400 square
        // pixels, so a 200 by 100 item stays and a 400 by 100 one is dropped.
        if (r.width * r.height < 0.1f * s.x * s.y)
            hud_.push_back(r);
    }
}

bool TouchLayoutEditor::crowded() const {
    for (int i = 0; i < CustomLayout::kZones; ++i)
        if (arranger.crowded(i))
            return true;
    return false;
}

// Shared end of Done() and Cancel(). With a settings panel the change of page is left to
// ShowGeneral(); the page is hidden directly only when there is none.
void TouchLayoutEditor::close() {
    drag_.reset();
    refused_ = false;
    if (SettingsPanel* settings = object().getComponent<SettingsPanel>())
        settings->ShowGeneral();
    else if (page)
        page->setActive(false);
}

// The order matters: zones are rescaled first, then bounds, minimum size and the bar's obstacle
// are renewed, and only then can settle() apply them all to the zones.
void TouchLayoutEditor::fitScreen() {
    const ts::Vec2 now = screen();
    // The zero test covers the time before the first layout, when there is no old size to take
    // shares of. A running drag is dropped because its start point and rectangle are in the old
    // pixels.
    if (now != laidFor_ && laidFor_.x > 0.0f && laidFor_.y > 0.0f) {
        arranger.zones = CustomLayout::FromPixels(arranger.zones, laidFor_).toPixels(now);
        drag_.reset();
    }
    laidFor_ = now;
    insetsFor_ = engine().safeInsets();
    arranger.bounds = ts::TouchControls::SafeArea(engine());
    arranger.minimum = CustomLayout::kMinimumShare * std::min(now.x, now.y);
    // Comes before the bar's rectangle is read, so the obstacle stands where the bar has been
    // moved to.
    placeBar();
    arranger.obstacles.clear();
    if (ts::Object* bar = page ? page->findChild("Bar") : nullptr) {
        const ts::Rect r = ts::UiRect::RectOf(*bar);
        arranger.obstacles.push_back({r.x - kBarMargin, r.y - kBarMargin, r.width + 2 * kBarMargin,
                                      r.height + 2 * kBarMargin});
    }
    arranger.settle();
    collectHud();
}

void TouchLayoutEditor::placeBar() {
    ts::Object* bar = page ? page->findChild("Bar") : nullptr;
    auto* rect = bar ? bar->getComponent<ts::UiRect>() : nullptr;
    if (!rect)
        return;
    // The scene's offsets are remembered once and every shift starts from them. With a top inset
    // of 60 pixels and a scale of 2 the bar moves down 30 units; adding to the current offsets
    // instead would make that 60 after a second refit.
    if (!barPlaced_) {
        barOffsetMin_ = rect->offsetMin;
        barOffsetMax_ = rect->offsetMax;
        barPlaced_ = true;
    }
    // Below a notch at the top of the screen.
    const float down = engine().safeInsets().top / ts::UiRect::ScaleOf(*bar);
    rect->offsetMin = barOffsetMin_ + ts::Vec2(0.0f, down);
    rect->offsetMax = barOffsetMax_ + ts::Vec2(0.0f, down);
}

void TouchLayoutEditor::update() {
    if (!isOpen()) {
        drag_.reset();
        return;
    }
    // Done before input is read, so drags and key steps work against the current bounds and
    // obstacles.
    if (screen() != laidFor_ || engine().safeInsets() != insetsFor_)
        fitScreen();
    pointer();
    keys();
    // The warning raised by Done() stays until no zone is crowded, then the label goes back to the
    // zone's name.
    if (refused_ && !crowded())
        refused_ = false;
    if (ts::Object* o = page->findChild("Bar/Selected"))
        if (auto* text = o->getComponent<ts::Text>())
            text->setText(refused_ ? "Pull apart the zones in red"
                                   : std::string("Zone: ") + CustomLayout::kNames[selected]);
}

// How far from a corner a touch still takes it. On 800 by 480, a 100 by 60 zone gets min(28.8, 21)
// = 21 pixels. The 0.35 limit leaves at least 30% of the shorter side between two corners, so a
// small zone can still be grabbed to move.
float TouchLayoutEditor::handleReach(const ts::Rect& zone) const {
    const ts::Vec2 s = screen();
    return std::min(0.06f * std::min(s.x, s.y), 0.35f * std::min(zone.width, zone.height));
}

std::optional<TouchLayoutEditor::Drag> TouchLayoutEditor::grab(long finger, ts::Vec2 at) const {
    // The bar's buttons take their own presses.
    for (const ts::Rect& o : arranger.obstacles)
        if (o.contains(at))
            return std::nullopt;
    // Corners first, the picked zone's before the others', then the zones themselves; of the
    // others the one drawn on top first.
    std::vector<int> order{selected};
    for (int i = CustomLayout::kZones - 1; i >= 0; --i)
        if (i != selected)
            order.push_back(i);
    for (int i : order) {
        const ts::Rect& z = arranger.zones[i];
        const float reach = handleReach(z);
        for (int c = 0; c < 4; ++c) {
            // The reach is a square round the corner, but outside the zone only half of it counts:
            // with a reach of 20, a touch may land 20 pixels inside the edge or 10 outside.
            const ts::Vec2 d = glm::abs(at - CornerOf(z, c));
            const bool near = std::max(d.x, d.y) <= reach;
            const bool onZone =
                ts::Rect{z.x - reach * 0.5f, z.y - reach * 0.5f, z.width + reach, z.height + reach}
                    .contains(at);
            if (near && onZone)
                return Drag{finger, i, c, at, z};
        }
    }
    for (int i : order)
        if (arranger.zones[i].contains(at))
            return Drag{finger, i, -1, at, arranger.zones[i]};
    return std::nullopt;
}

void TouchLayoutEditor::pointer() {
    const ts::Input& in = engine().input();
    bool seen = false;
    for (const ts::Finger& f : in.fingers()) {
        // One drag at a time: a finger that lands while another is dragging is ignored, and does
        // not take over later because it is tried only in the frame it begins.
        if (!drag_ && f.began)
            if ((drag_ = grab(f.id, f.position)))
                selected = drag_->zone;
        if (!drag_ || f.id != drag_->finger)
            continue;
        seen = true;
        // Toward where the finger would have it: it follows while the way is free and stops
        // against what is in the way, catching up when the finger comes back.
        const ts::Vec2 moved = f.position - drag_->from;
        // The request is the gap between where the finger wants the zone and where it is now. A
        // zone from x = 100 with the finger 50 to the right aims at 150; if it was stopped at 130
        // it is asked for 20 more, and when the finger returns to +25 it is asked for -5.
        const ts::Rect now = arranger.zones[drag_->zone];
        if (drag_->corner < 0) {
            arranger.move(drag_->zone, ts::Vec2(drag_->start.x, drag_->start.y) + moved -
                                           ts::Vec2(now.x, now.y));
        } else {
            const auto corner = static_cast<ZoneArranger::Corner>(drag_->corner);
            arranger.resize(drag_->zone, corner,
                            CornerOf(drag_->start, corner) + moved - CornerOf(now, corner));
        }
        if (f.ended)
            drag_.reset();
    }
    // A finger can vanish from the list without an `ended` frame. Keeping its drag would block
    // every later one, since grab() is tried only when there is none.
    if (!seen)
        drag_.reset();
}

void TouchLayoutEditor::keys() {
    const ts::Input& in = engine().input();
    const bool shift = in.keyHeld("Left Shift") || in.keyHeld("Right Shift");
    if (in.keyPressedThisFrame("Tab"))
        shift ? PreviousZone() : NextZone();
    if (in.anyPressedThisFrame({}, {"rightshoulder"}))
        NextZone();
    if (in.anyPressedThisFrame({}, {"leftshoulder"}))
        PreviousZone();
    if (in.anyPressedThisFrame({"R"}, {"x"}))
        ResetLayout();
    // Cancel and Done return at once, so no arrow step is applied after the page may have closed.
    if (in.anyPressedThisFrame({}, {"b"}))
        return Cancel();
    if (in.anyPressedThisFrame({"Return", "Keypad Enter"}, {"a", "start"}))
        return Done();

    const ts::Vec2 s = screen();
    const float shorter = std::min(s.x, s.y);
    ts::Vec2 step = Arrows(in, true) * (kStepShare * shorter);
    const ts::Vec2 held = Arrows(in, false);
    // On a screen 480 pixels high in landscape, a press moves 12 pixels; after 0.35 seconds the
    // zone runs at 144 pixels a second, or 2.4 a frame at 60 frames a second. Unscaled time keeps
    // this working while the game is paused.
    heldFor_ = held == ts::Vec2(0.0f) ? 0.0f : heldFor_ + engine().time().unscaledDeltaTime;
    // A fresh press takes its single step even during a repeat, so the two never add up in one
    // frame.
    if (heldFor_ > kRepeatDelay && step == ts::Vec2(0.0f))
        step = held * (kRepeatSpeed * shorter * engine().time().unscaledDeltaTime);
    if (step == ts::Vec2(0.0f))
        return;
    if (shift || in.gamepadHeld("y"))
        arranger.resize(selected, ZoneArranger::BottomRight, step);
    else
        arranger.move(selected, step);
}

void TouchLayoutEditor::onGUI() {
    if (!isOpen())
        return;
    ts::Gui& gui = ts::Gui::Of(engine());
    const ts::Vec2 s = screen();
    const ts::Rect& safe = arranger.bounds;
    const float scale = ts::Canvas::ScaleFor(s, {800.0f, 480.0f}, 0.5f);
    // What a notch or the corners may hide.
    gui.setColor(kShade);
    // The top and bottom bands span the full width and the side bands only the safe height, so the
    // translucent shade is not laid twice in the corners.
    gui.drawRect({0.0f, 0.0f, s.x, safe.y});
    gui.drawRect({0.0f, safe.y + safe.height, s.x, s.y - safe.y - safe.height});
    gui.drawRect({0.0f, safe.y, safe.x, safe.height});
    gui.drawRect({safe.x + safe.width, safe.y, s.x - safe.x - safe.width, safe.height});
    gui.setColor(kSafeLine);
    Outline(gui, safe, std::max(1.0f, scale));
    // The HUD's places, behind the bar.
    gui.setColor(kHudLine);
    const ts::Rect bar = arranger.obstacles.empty() ? ts::Rect{} : arranger.obstacles.front();
    const float line = std::max(1.0f, scale);
    for (const ts::Rect& r : hud_) {
        DrawOutside(gui, {r.x, r.y, r.width, line}, bar);
        DrawOutside(gui, {r.x, r.y + r.height - line, r.width, line}, bar);
        DrawOutside(gui, {r.x, r.y, line, r.height}, bar);
        DrawOutside(gui, {r.x + r.width - line, r.y, line, r.height}, bar);
    }
    // Later zones are drawn over earlier ones; grab() walks the indices backwards to match, so
    // change both together.
    for (int i = 0; i < CustomLayout::kZones; ++i) {
        const ts::Rect& z = arranger.zones[i];
        const bool picked = i == selected;
        gui.setColor(picked ? ts::Vec4(kPicked.r, kPicked.g, kPicked.b, 0.3f) : kZoneFill);
        gui.drawRect(z);
        // Red wins over the picked colour, but a crowded zone that is picked can still be told by
        // its fill.
        gui.setColor(arranger.crowded(i) ? kCrowded : picked ? kPicked : kZoneLine);
        Outline(gui, z, std::max(1.0f, 2.0f * scale));
        const float handle = handleReach(z) * 0.6f;
        for (int c = 0; c < 4; ++c) {
            const ts::Vec2 p = CornerOf(z, c);
            // Right and bottom handles are shifted back by their own size, which keeps all four
            // squares inside the zone. They are drawn at 0.6 of the reach, so the touch area is
            // larger than what is seen.
            const float x =
                c == ZoneArranger::TopLeft || c == ZoneArranger::BottomLeft ? p.x : p.x - handle;
            const float y =
                c == ZoneArranger::TopLeft || c == ZoneArranger::TopRight ? p.y : p.y - handle;
            gui.drawRect({x, y, handle, handle});
        }
        gui.setColor({1.0f, 1.0f, 1.0f, 1.0f});
        // Text shrinks with low zones: at scale 1 the size is 16 from a height of 40 pixels up,
        // and 12 at a height of 30.
        const float size = std::min(16.0f * scale, z.height * 0.4f);
        gui.drawText(z, CustomLayout::kNames[i], size, ts::TextAlign::Center);
    }
    gui.resetState();
}

// Changes only the zones on screen; the stored layout stays until Done(). `laidFor_` is set before
// fitScreen() so the new pixels are not rescaled.
void TouchLayoutEditor::ResetLayout() {
    drag_.reset();
    arranger.zones = CustomLayout::Standard(screen()).toPixels(screen());
    laidFor_ = screen();
    fitScreen();
}

void TouchLayoutEditor::Done() {
    if (!isOpen())
        return;
    // Crowded zones are not stored: the page stays open and update() shows the warning.
    if (crowded()) {
        refused_ = true;
        return;
    }
    const CustomLayout layout = CustomLayout::FromPixels(arranger.zones, screen());
    if (SettingsPanel* settings = object().getComponent<SettingsPanel>())
        settings->setCustomLayout(layout);
    close();
}

void TouchLayoutEditor::Cancel() {
    close();
}

void TouchLayoutEditor::NextZone() {
    selected = (selected + 1) % CustomLayout::kZones;
}

void TouchLayoutEditor::PreviousZone() {
    // Adding kZones - 1 instead of subtracting 1 keeps the value from going negative: with five
    // zones, 0 becomes 4.
    selected = (selected + CustomLayout::kZones - 1) % CustomLayout::kZones;
}
