#pragma once
// The root of a user interface: lays out its UiRect descendants against a reference
// resolution and scales them to the screen, draws the shown images and texts in hierarchy
// order (later ones on top), and routes the pointer to the topmost element under it.

#include "platform/Component.h"
#include "platform/Math.h"

namespace ts {

class Canvas : public Component {
public:
    Vec2 referenceResolution{800.0f, 480.0f}; // pixels the layout is written for
    float matchWidthOrHeight = 0.5f;          // 0 scales by width, 1 by height, between blends
    int sortOrder = 0;                        // canvases with higher orders draw later

    // Screen pixels per reference pixel at the current screen size.
    float scaleFactor() const;

    void onGUI() override;
};

} // namespace ts
