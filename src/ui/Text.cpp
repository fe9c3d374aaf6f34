/*
 * Exposes the text's fields and draws it in one call, with the font size turned into screen
 * pixels: size 24 at scale 1.5 draws at 36.
 */
#include "ui/Text.h"

#include "engine/Object.h"

namespace ts {

TS_COMPONENT(Text) {
    t.field("text", &Text::text);
    t.field("size", &Text::size);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
    t.operation("SetText", &Text::setText);
}

void Text::draw(Gui& gui, const Rect& rect, float scale) const {
    gui.setColor(color);
    gui.drawText(rect, text, size * scale, alignment, wrap);
}

} // namespace ts
