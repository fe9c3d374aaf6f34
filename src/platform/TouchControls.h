#pragma once
// The touch-control layer's controller (on the object "_Touch Controller"): on-screen zones,
// pressed by fingers (SDL touch), the mouse (as one finger), keys and gamepad buttons.
// The host runs initialise once, then poll and updateZones every frame and draw in its GUI
// pass. While the component is disabled nothing reads as pressed and nothing is drawn.

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace ts {

enum class ZoneShape { Rectangle = 0, Circle = 1 };

struct TouchZone {
    std::string name;
    ZoneShape shape = ZoneShape::Rectangle;
    Vec2 anchor{0.0f, 1.0f};          // fraction of the screen (0, 0 top left) the zone hangs on
    Vec2 offset{0.0f, 0.0f};          // reference pixels (800 x 480) from the anchor to the centre
    Vec2 size{100.0f, 100.0f};        // reference pixels (a circle uses size.x as diameter)
    std::string label;
    Texture icon;
    std::vector<std::string> keys;    // keyboard keys that hold the zone (SDL key names)
    std::string gamepadButton;        // SDL game controller button name ("a", "rightshoulder")

    // --- state, refreshed by updateZones ---
    bool pressed = false;             // held by anything this frame
    int fingers = 0;                  // fingers on the zone (a multi-finger touch counts)
};

class TouchControls : public Component {
public:
    std::vector<TouchZone> zones;
    float opacity = 0.35f; // zones are drawn translucent

    // Sets the zones up for the current screen (the host calls it once, at its start).
    void initialise();
    // Reads the fingers, the mouse, the keys and the gamepad for this frame.
    void poll();
    // Refreshes every zone's pressed state from what poll read.
    void updateZones();
    // Draws the zones (GUI pass).
    void draw();

    // The zone at `index`, or nullptr.
    const TouchZone* zone(int index) const;
    // Whether the zone is held, counting any finger of a multi-finger touch. False while the
    // controller is disabled or for an index that does not exist.
    bool zonePressed(int index) const;
};

} // namespace ts
