// Interim registrations of the user-interface components until the UI layer lands.
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

#include <algorithm>

namespace ts {

TS_COMPONENT(UiRect) {
    t.field("anchorMin", &UiRect::anchorMin);
    t.field("anchorMax", &UiRect::anchorMax);
    t.field("offsetMin", &UiRect::offsetMin);
    t.field("offsetMax", &UiRect::offsetMax);
}

TS_COMPONENT(Canvas) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("sortOrder", &Canvas::sortOrder);
}

TS_COMPONENT(Image) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Image::color);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillAmount", &Image::fillAmount);
    t.field("blocksPointer", &Image::blocksPointer);
}

TS_COMPONENT(Text) {
    t.field("text", &Text::text);
    t.field("size", &Text::size);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
}

TS_COMPONENT(Button) {
    t.field("onClick", &Button::onClick);
    t.field("interactable", &Button::interactable);
    t.field("normalColor", &Button::normalColor);
    t.field("hoverColor", &Button::hoverColor);
    t.field("pressedColor", &Button::pressedColor);
    t.field("hoverSprite", &Button::hoverSprite);
    t.field("pressedSprite", &Button::pressedSprite);
    // Registered with a capital letter although the method is click; a call by this name meets the
    // same interactable check.
    t.operation("Click", &Button::click);
}

Rect UiRect::screenRect() const { return {}; }
float Canvas::scaleFactor() const { return 1.0f; }
void Canvas::onGUI() {}
// Keeps the amount a fraction: 1.4 becomes 1 and -0.2 becomes 0. The fillAmount field is
// registered as a plain member above, so a direct write to it does not pass through this clamp.
void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// A button that is not interactable drops the click before any binding runs; nothing is queued for
// later. An empty onClick makes the click do nothing.
void Button::click() {
    if (!interactable)
        return;
    // Bindings run in list order, within this call. None of them may add to or remove from this
    // button's onClick, since that would invalidate the loop's iterators.
    for (const Binding& b : onClick)
        b.invoke();
}

} // namespace ts
