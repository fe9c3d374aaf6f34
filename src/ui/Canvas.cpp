/*
 * Computes the canvas scale and draws the images and texts of the shown objects beneath it. A
 * button doesn't draw itself: its look is handed to the images on the same object as a sprite and
 * a tint.
 */
#include "ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "render/Gui.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiElements.h"
#include "ui/UiRect.h"

#include <cmath>

namespace ts {

TS_COMPONENT(Canvas) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("sortOrder", &Canvas::sortOrder);
}

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
    // The logarithms need positive ratios, so a zero or negative size on either side gives the
    // neutral scale.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    // With a screen of 1600 x 480, a reference of 800 x 480 and match 0.5, the logarithms 1 and 0
    // blend to 0.5, which gives 1.414.
    return std::exp2(Lerp(byWidth, byHeight, matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
    const Engine& e = engine();
    return ScaleFor({static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())},
                    referenceResolution, matchWidthOrHeight);
}

namespace {

void DrawElement(Gui& gui, const Object& o) {
    const Button* button = o.getComponent<Button>();
    for (const auto& c : o.components()) {
        if (!c->enabled())
            continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            const Button::Look look =
                button ? button->look(image->sprite) : Button::Look{image->sprite, Vec4(1.0f)};
            image->draw(gui, UiRect::RectOf(o), look.sprite, look.tint);
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            text->draw(gui, UiRect::RectOf(o), UiRect::ScaleOf(o));
        }
        // Keeps the colour set by one component from carrying over to the next one drawn.
        gui.resetState();
    }
}

} // namespace

void Canvas::draw(Gui& gui) const {
    ForEachShown(object(), [&gui](const Object& o) { DrawElement(gui, o); });
}

} // namespace ts
