#pragma once
// Placement of a user-interface object inside its parent's rectangle, in reference pixels of
// its canvas (800 x 480 by default, scaled to the screen; see Canvas.h), origin at the TOP
// LEFT.
//
// The rectangle spans from anchorMin to anchorMax (fractions of the parent, (0, 0) top left),
// widened by offsetMin (top-left corner) and offsetMax (bottom-right corner), which are
// multiplied by the canvas scale. A centred 100 x 40 button: anchors (0.5, 0.5), offsets
// (-50, -20) and (50, 20); it stays centred and grows with the scale on every screen.

#include "engine/Component.h"
#include "engine/Math.h"
#include "render/Gui.h"

namespace ts {

class Object;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f}; // reference pixels
    Vec2 offsetMax{0.0f, 0.0f}; // reference pixels
    // Multiplies the canvas scale for this rectangle's offsets and everything placed inside it
    // (the HUD scale): the rectangle grows or shrinks about its anchors.
    float scale = 1.0f;

    // The rectangle on screen, in GUI pixels (top-left origin), for the current screen size.
    Rect screenRect() const;

    // The rectangle of any user-interface object: a canvas covers the screen, an object with a
    // UiRect is placed in its parent's rectangle, any other fills its parent's (a root without
    // a canvas: the screen).
    static Rect RectOf(const Object& object);
    // Screen pixels per reference pixel for an object: its nearest canvas's (1 without one)
    // times the scale of every UiRect on the way up to it.
    static float ScaleOf(const Object& object);
};

} // namespace ts
