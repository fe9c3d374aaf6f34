#pragma once
// The touch-control layer's controller (on the object "_Touch Controller"): on-screen zones,
// pressed by fingers, the mouse (as one finger), keys, gamepad buttons and input scripts.
// The host runs initialise once, then poll and updateZones every frame and draw in its GUI
// pass. While the component is disabled nothing reads as pressed and nothing is drawn.
//
// Zones are placed against the reference screen of 800 x 480 and scaled like a canvas (see
// Canvas.h). A finger presses the zone it is over now (sliding into a neighbour presses the
// neighbour; where zones overlap, the later one); a finger that touched down on a button or a
// blocking image belongs to the UI and presses no zone. A zone with neither keys nor a gamepad
// button gets the desktop defaults of its index: 0 forward W / right shoulder, 1 reverse S /
// left shoulder, 2 gun Space or J / A, 3 missile K / B, 4 guided L / X. A controller whose
// scene lists no zones gets the default layout of those five. A player's own layout
// (customRects) places zones as rectangles of the screen instead, kept inside its safe area.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "render/Gui.h"

#include <string>
#include <vector>

namespace ts {

enum class ZoneShape { Rectangle = 0, Circle = 1 };
constexpr ZoneShape EnumLast(ZoneShape) {
    return ZoneShape::Circle;
}

struct TouchZone {
    std::string name;
    ZoneShape shape = ZoneShape::Rectangle;
    Vec2 anchor{0.0f, 1.0f};       // fraction of the screen (0, 0 top left) the zone hangs on
    Vec2 offset{0.0f, 0.0f};       // reference pixels (800 x 480) from the anchor to the centre
    Vec2 size{100.0f, 100.0f};     // reference pixels (a circle uses size.x as diameter)
    std::string label;             // drawn centred on the zone
    Texture icon;                  // drawn over the zone, inset
    std::vector<std::string> keys; // keyboard keys that hold the zone (SDL key names)
    std::string gamepadButton;     // SDL game controller button name ("a", "righttrigger")
    // The bindings the scene (or the defaults) gave, kept by awake so a remap can be undone.
    std::vector<std::string> ownKeys;
    std::string ownGamepadButton;

    // --- state, refreshed every frame ---
    Rect screenRect;      // GUI pixels, from poll
    bool custom = false;  // placed by customRects: a rectangle whatever its shape
    int fingers = 0;      // fingers on the zone (a multi-finger touch counts each)
    bool held = false;    // a key, gamepad button or script holds it (poll)
    bool pressed = false; // held by anything (updateZones)

    // Whether a point (GUI pixels) lies on the zone's shape.
    bool contains(const Vec2& point) const;
};

class TouchControls : public Component {
public:
    std::vector<TouchZone> zones;
    float opacity = 0.35f; // alpha of a zone at rest; a pressed zone doubles it
    Vec4 zoneColor{1.0f, 1.0f, 1.0f, 1.0f};
    float labelSize = 18.0f; // reference pixels
    bool mirrored = false;   // left and right swapped (fire on the left), from the next layout
    // The player's own layout, by zone index: fractions of the screen ((0, 0) top left), each
    // moved inside the safe area. Empty: the zones' own places (mirrored when asked).
    std::vector<Rect> customRects;

    // Fills in the default layout and bindings (once the scene's values are read).
    void awake() override;
    // Sets the zones up for the current screen and forgets earlier presses.
    void initialise();
    // Reads the fingers, the mouse, the keys, the gamepad and the script for this frame.
    void poll();
    // Refreshes every zone's pressed state from what poll read.
    void updateZones();
    // Draws the zones, translucent (GUI pass).
    void draw();

    // The zone at `index`, or nullptr.
    const TouchZone* zone(int index) const;
    // Whether the zone is held, counting any finger of a multi-finger touch. False while the
    // controller is disabled or for an index that does not exist.
    bool zonePressed(int index) const;

    // The desktop default keys and gamepad button of the zone at `index` (none past the five).
    static std::vector<std::string> DefaultKeys(int index);
    static std::string DefaultGamepadButton(int index);
    // The five zones of a mission when the scene gives none.
    static std::vector<TouchZone> DefaultZones();
    // Where `zone` lies on a screen of `screen` pixels by its anchor, offset and size (GUI
    // pixels; a circle's square).
    static Rect PlaceZone(const TouchZone& zone, Vec2 screen, bool mirrored);
    // The part of the screen a player can see and reach whole (GUI pixels): the screen less
    // the engine's safe-area insets.
    static Rect SafeArea(const Engine& engine);

private:
    void layout();
    void clearState();
    void countFingers();
};

} // namespace ts
