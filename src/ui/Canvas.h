#pragma once
// The root of a user interface (usually on the object "Canvas"): lays out its UiRect
// descendants against a reference resolution and scales them to the screen. The UI system
// draws the shown images and texts of every canvas at the start of the GUI pass, in hierarchy
// order (later siblings on top), canvases by sortOrder, so components' onGUI drawing lands on
// top; the pointer goes to the topmost element under it.
//
// Scaling rule: with the screen W x H pixels and the reference R = (Rw, Rh),
//   scale = 2 ^ lerp(log2(W / Rw), log2(H / Rh), matchWidthOrHeight),
// the geometric blend of the width and height ratios. The canvas covers the whole screen; its
// children's offsets are reference pixels times the scale. At the default match 0.5 and
// reference 800 x 480: 800 x 480 -> 1, 1280 x 720 -> sqrt(1.6 x 1.5) = 1.549,
// 1920 x 1080 -> sqrt(2.4 x 2.25) = 2.324.

#include "engine/Component.h"
#include "engine/Math.h"

namespace ts {

class Gui;

class Canvas : public Component {
public:
    Vec2 referenceResolution{800.0f, 480.0f}; // pixels the layout is written for
    float matchWidthOrHeight = 0.5f;          // 0 scales by width, 1 by height, between blends
    int sortOrder = 0;                        // canvases with higher orders draw later (on top)

    // Screen pixels per reference pixel at the current screen size.
    float scaleFactor() const;
    // The scaling rule above for any screen and reference.
    static float ScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

    // Draws the shown images and texts under this canvas, parents before children.
    void draw(Gui& gui) const;
};

} // namespace ts
