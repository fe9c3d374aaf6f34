/*
 * Chooses a look from the interactable flag and the pointer and focus flags written from outside,
 * and runs the click bindings. The look is worked out afresh on request, so a changed flag or
 * colour shows at the next draw.
 */
#include "ui/Button.h"

#include "engine/Object.h"

namespace ts {

TS_COMPONENT(Button) {
    t.field("onClick", &Button::onClick);
    t.field("interactable", &Button::interactable);
    t.field("normalColor", &Button::normalColor);
    t.field("hoverColor", &Button::hoverColor);
    t.field("pressedColor", &Button::pressedColor);
    t.field("disabledColor", &Button::disabledColor);
    t.field("hoverSprite", &Button::hoverSprite);
    t.field("pressedSprite", &Button::pressedSprite);
    t.operation("Click", &Button::click);
}

// The order of the tests is the priority: disabled beats pressed, and pressed beats hovered or
// focused. An empty state sprite falls back to the image's own.
Button::Look Button::look(const Texture& normalSprite) const {
    if (!interactable)
        return {normalSprite, disabledColor};
    if (pressed_)
        return {pressedSprite.empty() ? normalSprite : pressedSprite, pressedColor};
    if (hovered_ || focused_)
        return {hoverSprite.empty() ? normalSprite : hoverSprite, hoverColor};
    return {normalSprite, normalColor};
}

void Button::click() {
    if (!interactable)
        return;
    // A binding may change this button's list (a scene load, a destroyed target): walk a copy.
    const std::vector<Binding> bindings = onClick;
    for (const Binding& b : bindings)
        b.invoke();
}

void Button::setPointerState(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
}

} // namespace ts
