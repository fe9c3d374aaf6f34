#pragma once
// A user-interface text display (DejaVu Sans), centred vertically in its rectangle.

#include "engine/Component.h"
#include "engine/Math.h"
#include "render/Gui.h"

#include <string>

namespace ts {

class Text : public Component {
public:
    std::string text;                   // lines split at '\n'
    float size = 24.0f;                 // reference pixels (scaled with the canvas)
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; // RGBA 0..1
    TextAlign alignment = TextAlign::Center;
    bool wrap = true; // breaks lines between words to fit the width

    // Sets the shown text (bound to buttons and scene events).
    void setText(std::string value) { text = std::move(value); }
    // Draws into `rect` (GUI pixels) at `scale` screen pixels per reference pixel.
    void draw(Gui& gui, const Rect& rect, float scale) const;
};

} // namespace ts
