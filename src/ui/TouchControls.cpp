/*
 * Places touch zones on the screen and merges fingers, keys, gamepad buttons and scripted holds
 * into one pressed flag per zone. Waking fills in default zones and bindings. After that, poll
 * clears the state, lays the zones out and gathers the input, and updateZones turns it into the
 * pressed flags that drawing and zonePressed read. The order matters: poll resets those flags, so
 * they read false until updateZones has run.
 */
#include "ui/TouchControls.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "ui/Canvas.h"
#include "ui/UiSystem.h"

#include <algorithm>

namespace ts {

// An explicit specialisation has to be declared before the first use that would instantiate it, so
// it stands above the component's field list.
template <>
struct FieldCodec<TouchZone> {
    // Returns an empty string on success, otherwise the first error; the keys read before that
    // error have already been stored in the zone.
    static std::string read(const Json& j, TouchZone& z, LoadContext& ctx) {
        if (!j.is_object())
            return "expected a zone object";
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::string err = readKey(it.key(), it.value(), z, ctx); !err.empty())
                return err;
        return {};
    }
    static std::string readKey(const std::string& k, const Json& v, TouchZone& z,
                               LoadContext& ctx) {
        if (k == "name")
            return FieldCodec<std::string>::read(v, z.name, ctx);
        if (k == "shape")
            return FieldCodec<ZoneShape>::read(v, z.shape, ctx);
        if (k == "anchor")
            return FieldCodec<Vec2>::read(v, z.anchor, ctx);
        if (k == "offset")
            return FieldCodec<Vec2>::read(v, z.offset, ctx);
        if (k == "size")
            return FieldCodec<Vec2>::read(v, z.size, ctx);
        if (k == "label")
            return FieldCodec<std::string>::read(v, z.label, ctx);
        if (k == "icon")
            return FieldCodec<Texture>::read(v, z.icon, ctx);
        if (k == "keys")
            return FieldCodec<std::vector<std::string>>::read(v, z.keys, ctx);
        if (k == "gamepadButton")
            return FieldCodec<std::string>::read(v, z.gamepadButton, ctx);
        // An unknown key is an error rather than skipped, so a misspelt one is reported.
        return "unknown key '" + k + "' of a touch zone";
    }
    // Reports the live state, such as the screen rectangle and finger count, not the anchor,
    // offset and size that read takes. The output is therefore not meant to be read back: "rect",
    // for one, is a key that readKey rejects.
    static Json write(const TouchZone& z) {
        const Rect& r = z.screenRect;
        return Json{{"name", z.name},
                    {"keys", z.keys},
                    {"gamepadButton", z.gamepadButton},
                    {"rect", {r.x, r.y, r.width, r.height}},
                    {"custom", z.custom},
                    {"fingers", z.fingers},
                    {"held", z.held},
                    {"pressed", z.pressed}};
    }
};

TS_COMPONENT(TouchControls) {
    t.field("zones", &TouchControls::zones);
    t.field("opacity", &TouchControls::opacity);
    t.field("zoneColor", &TouchControls::zoneColor);
    t.field("labelSize", &TouchControls::labelSize);
    t.field("mirrored", &TouchControls::mirrored);
}

namespace {

// Zones scale against this fixed size with an even width and height blend, whatever a canvas is
// set to.
const Vec2 kReference{800.0f, 480.0f};

struct DefaultBinding {
    std::vector<std::string> keys;
    const char* gamepadButton;
};

// Matched to zones by position, so the order must follow DefaultZones: the third entry, Space, J
// and "a", belongs to "gun".
const DefaultBinding kDefaultBindings[] = {
    {{"W"}, "rightshoulder"},
    {{"S"}, "leftshoulder"},
    {{"Space", "J"}, "a"},
    {{"K"}, "b"},
    {{"L"}, "x"},
};

// The anchor is a fraction of the screen, and the offset leads from there to the zone's centre in
// reference pixels.
TouchZone MakeZone(const char* name, ZoneShape shape, Vec2 anchor, Vec2 offset, Vec2 size,
                   const char* icon) {
    TouchZone z;
    z.name = name;
    z.shape = shape;
    z.anchor = anchor;
    z.offset = offset;
    z.size = size;
    z.icon.path = icon;
    return z;
}

} // namespace

// The anchors are at the bottom, so negative y offsets go up. At 800 x 480 "forward" has its
// centre at (75, 295) and covers x 20 to 130 and y 240 to 350.
std::vector<TouchZone> TouchControls::DefaultZones() {
    const Vec2 bottomLeft{0.0f, 1.0f}, bottomRight{1.0f, 1.0f};
    return {
        MakeZone("forward", ZoneShape::Circle, bottomLeft, {75, -185}, {110, 110},
                 "textures/zone_forward.png"),
        MakeZone("reverse", ZoneShape::Circle, bottomLeft, {75, -70}, {90, 90},
                 "textures/zone_reverse.png"),
        MakeZone("gun", ZoneShape::Circle, bottomRight, {-80, -80}, {120, 120},
                 "textures/zone_gun.png"),
        MakeZone("missile", ZoneShape::Circle, bottomRight, {-200, -65}, {90, 90},
                 "textures/zone_missile.png"),
        MakeZone("guided", ZoneShape::Circle, bottomRight, {-75, -205}, {90, 90},
                 "textures/zone_guided.png"),
    };
}

// A custom zone is tested as a rectangle whatever its shape, which matches how draw paints it.
bool TouchZone::contains(const Vec2& p) const {
    if (shape == ZoneShape::Rectangle || custom)
        return screenRect.contains(p);
    const float r = screenRect.width * 0.5f;
    return glm::length(p - screenRect.center()) <= r;
}

std::vector<std::string> TouchControls::DefaultKeys(int index) {
    // An index without an entry gives an empty result, so zones beyond the table simply have no
    // default.
    if (index < 0 || index >= static_cast<int>(std::size(kDefaultBindings)))
        return {};
    return kDefaultBindings[index].keys;
}

std::string TouchControls::DefaultGamepadButton(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kDefaultBindings)))
        return {};
    return kDefaultBindings[index].gamepadButton;
}

void TouchControls::awake() {
    if (zones.empty())
        zones = DefaultZones();
    const size_t n = std::min(zones.size(), std::size(kDefaultBindings));
    // Defaults go in only when both bindings are empty: a zone given just a key gets no default
    // gamepad button.
    for (size_t i = 0; i < n; ++i)
        if (zones[i].keys.empty() && zones[i].gamepadButton.empty()) {
            zones[i].keys = kDefaultBindings[i].keys;
            zones[i].gamepadButton = kDefaultBindings[i].gamepadButton;
        }
    // Copied after the defaults are filled in, so a zone that had no bindings carries the default
    // ones here too.
    for (TouchZone& z : zones) {
        z.ownKeys = z.keys;
        z.ownGamepadButton = z.gamepadButton;
    }
}

// Laying out here gives the zones valid rectangles before the first poll.
void TouchControls::initialise() {
    clearState();
    layout();
}

void TouchControls::clearState() {
    for (TouchZone& z : zones) {
        z.fingers = 0;
        z.held = false;
        z.pressed = false;
    }
}

// Mirroring flips the anchor and the offset together: at 800 x 480 "gun" moves from centre x 800 -
// 80 = 720 to 0 + 80 = 80. The vertical position is unchanged.
Rect TouchControls::PlaceZone(const TouchZone& z, Vec2 screen, bool mirrored) {
    const float scale = Canvas::ScaleFor(screen, kReference, 0.5f);
    // A circle takes its diameter from size.x and ignores size.y.
    const Vec2 size = z.shape == ZoneShape::Circle ? Vec2(z.size.x) * scale : z.size * scale;
    Vec2 anchor = z.anchor, offset = z.offset;
    if (mirrored) {
        anchor.x = 1.0f - anchor.x;
        offset.x = -offset.x;
    }
    const Vec2 centre = anchor * screen + offset * scale;
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// The screen without its insets, in pixels: 1920 wide with 100 on the left and none on the right
// gives x 100 and width 1820.
Rect TouchControls::SafeArea(const Engine& e) {
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    const ScreenInsets& in = e.safeInsets();
    // Insets that leave nothing (a bad override) leave the whole screen instead.
    if (in.left + in.right >= w || in.top + in.bottom >= h)
        return {0.0f, 0.0f, w, h};
    return {static_cast<float>(in.left), static_cast<float>(in.top),
            w - static_cast<float>(in.left + in.right), h - static_cast<float>(in.top + in.bottom)};
}

void TouchControls::layout() {
    const Engine& e = engine();
    const Vec2 screen{static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
    const Rect safe = SafeArea(e);
    for (size_t i = 0; i < zones.size(); ++i) {
        TouchZone& z = zones[i];
        // Custom rectangles belong to the zones by index, so a shorter list leaves the later zones
        // with their normal placement. Mirroring does not touch the custom ones.
        z.custom = i < customRects.size();
        if (!z.custom) {
            z.screenRect = PlaceZone(z, screen, mirrored);
            continue;
        }
        const Rect& f = customRects[i];
        // The fractions are of the whole screen, but the size is cut to the safe area first;
        // otherwise the upper bound of the clamps below could fall under the lower one, which
        // std::clamp does not allow.
        Rect r{f.x * screen.x, f.y * screen.y, std::min(f.width * screen.x, safe.width),
               std::min(f.height * screen.y, safe.height)};
        // With a safe area from 50 to 950, a zone at 900 and 200 wide is pushed back to 950 - 200
        // = 750.
        r.x = std::clamp(r.x, safe.x, safe.x + safe.width - r.width);
        r.y = std::clamp(r.y, safe.y, safe.y + safe.height - r.height);
        z.screenRect = r;
    }
}

void TouchControls::countFingers() {
    const UiSystem* ui = engine().system<UiSystem>();
    for (const Finger& f : engine().input().fingers()) {
        // A finger the user interface has claimed must not press a zone as well.
        if (ui && ui->fingerClaimed(f.id))
            continue;
        // Searched last to first because later zones are drawn on top; the break lets one finger
        // press just the topmost zone under it.
        for (auto z = zones.rbegin(); z != zones.rend(); ++z)
            if (z->contains(f.position)) {
                ++z->fingers;
                break;
            }
    }
}

void TouchControls::poll() {
    // Cleared before the active test, so a disabled layer keeps no finger, hold or press from an
    // earlier frame.
    clearState();
    if (!isActiveAndEnabled())
        return;
    // The window may have been resized since the last frame.
    layout();
    // Must follow the layout, since fingers are tested against the new rectangles.
    countFingers();
    const Input& in = engine().input();
    for (size_t i = 0; i < zones.size(); ++i) {
        TouchZone& z = zones[i];
        // Held covers the sources other than fingers, and any one of them is enough. Scripted
        // holds go by the zone's index.
        z.held = in.scriptedZoneHeld(static_cast<int>(i)) ||
                 (!z.gamepadButton.empty() && in.gamepadHeld(z.gamepadButton)) ||
                 std::any_of(z.keys.begin(), z.keys.end(),
                             [&in](const std::string& k) { return in.keyHeld(k); });
    }
}

void TouchControls::updateZones() {
    // Tested again because the layer may have been switched off since poll gathered its input.
    const bool on = isActiveAndEnabled();
    for (TouchZone& z : zones)
        z.pressed = on && (z.fingers > 0 || z.held);
}

void TouchControls::draw() {
    if (!isActiveAndEnabled())
        return;
    Gui& gui = Gui::Of(engine());
    const Vec2 screen{gui.screenWidth(), gui.screenHeight()};
    // The same rule as in PlaceZone, so labels grow along with their zones.
    const float scale = Canvas::ScaleFor(screen, kReference, 0.5f);
    for (const TouchZone& z : zones) {
        // With opacity 0.3 an idle zone has alpha 0.3 and its icon 0.6; pressed, the zone has 0.6
        // and the icon is capped at 1.
        const float alpha = std::min(1.0f, opacity * (z.pressed ? 2.0f : 1.0f));
        gui.setColor({zoneColor.r, zoneColor.g, zoneColor.b, zoneColor.a * alpha});
        if (z.shape == ZoneShape::Circle && !z.custom)
            gui.drawTexture(z.screenRect, Texture{Gui::kCircleTexture});
        else
            gui.drawRect(z.screenRect);
        // The icon keeps its square, centred on a zone of any shape.
        const float side = std::min(z.screenRect.width, z.screenRect.height) * 0.6f;
        const Vec2 c = z.screenRect.center();
        gui.setColor({1.0f, 1.0f, 1.0f, std::min(1.0f, alpha * 2.0f)});
        gui.drawTexture({c.x - side * 0.5f, c.y - side * 0.5f, side, side}, z.icon);
        if (!z.label.empty())
            gui.drawText(z.screenRect, z.label, labelSize * scale, TextAlign::Center);
    }
    gui.resetState();
}

// The pointer leads into the zone list, so it must not be kept across a change to that list.
const TouchZone* TouchControls::zone(int index) const {
    if (index < 0 || index >= static_cast<int>(zones.size()))
        return nullptr;
    return &zones[index];
}

bool TouchControls::zonePressed(int index) const {
    const TouchZone* z = zone(index);
    // The active test makes switching the layer off take effect at once, before the flags are next
    // updated.
    return z && isActiveAndEnabled() && z->pressed;
}

} // namespace ts
