/*
 * Draws a sprite or plain rectangle, cutting the target rectangle and the texture coordinates by
 * the same fraction, so a partial fill uncovers the picture instead of squeezing it.
 */
#include "ui/Image.h"

#include "engine/Object.h"
#include "render/Gui.h"

#include <algorithm>

namespace ts {

TS_COMPONENT(Image) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Image::color);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount);
    t.field("blocksPointer", &Image::blocksPointer);
    t.operation("SetFillAmount", &Image::setFillAmount);
}

void Image::setFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::draw(Gui& gui, const Rect& rect, const Texture& shownSprite, const Vec4& tint) const {
    // Clamped again because fillAmount is a public field that can be set without setFillAmount.
    const float a = fillMethod == FillMethod::None ? 1.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    const Vec4 shade = color * tint;
    if (a <= 0.0f || shade.a <= 0.0f)
        return; // an empty fill or a transparent colour shows nothing

    Rect part = rect;
    Vec2 uv0{0.0f, 0.0f}, uv1{1.0f, 1.0f};
    const bool fromStart = fillOrigin == FillOrigin::Start;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * a;
        // For x 100, width 200 and a fill of 0.25 from the end, the part is 50 wide at x 250 and
        // shows the texture from 0.75 to 1.
        part.x = fromStart ? rect.x : rect.x + rect.width - part.width;
        uv0.x = fromStart ? 0.0f : 1.0f - a;
        uv1.x = fromStart ? a : 1.0f;
    } else if (fillMethod == FillMethod::Vertical) {
        // Texture rows run from the top, so a fill from the bottom shows the lower rows.
        part.height = rect.height * a;
        // GUI y grows downwards, so a fill from the bottom moves the top edge: y 100, height 80
        // and a fill of 0.5 give y 140.
        part.y = fromStart ? rect.y + rect.height - part.height : rect.y;
        uv0.y = fromStart ? 1.0f - a : 0.0f;
        uv1.y = fromStart ? 1.0f : a;
    }
    gui.setColor(shade);
    if (shownSprite.empty())
        gui.drawRect(part);
    else
        gui.drawTextureRegion(part, shownSprite, uv0, uv1);
}

} // namespace ts
