#pragma once
// Placement of a user-interface object inside its parent's rectangle, in reference pixels of
// the canvas (800 x 480, scaled to the screen), origin at the TOP LEFT.
//
// The rectangle spans from anchorMin to anchorMax (fractions of the parent, (0, 0) top left),
// widened by offsetMin (top-left corner) and offsetMax (bottom-right corner).
// A centred 100 x 40 button: anchors (0.5, 0.5), offsets (-50, -20) and (50, 20).

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Math.h"

namespace ts {

class UiRect : public Component {
public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f}; // reference pixels
    Vec2 offsetMax{0.0f, 0.0f}; // reference pixels

    // The rectangle on screen, in GUI pixels (top-left origin), for the current screen size.
    Rect screenRect() const;
};

} // namespace ts
