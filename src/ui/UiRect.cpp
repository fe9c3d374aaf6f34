/*
 * Computes rectangles on demand by recursing up the parents to a canvas or the root, with nothing
 * cached, so a changed anchor, scale or screen size shows at the next call. Anchors follow the
 * parent's size, while offsets follow the accumulated scale.
 */
#include "ui/UiRect.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/Canvas.h"

namespace ts {

TS_COMPONENT(UiRect) {
    t.field("anchorMin", &UiRect::anchorMin);
    t.field("anchorMax", &UiRect::anchorMax);
    t.field("offsetMin", &UiRect::offsetMin);
    t.field("offsetMax", &UiRect::offsetMax);
    t.field("scale", &UiRect::scale);
}

namespace {

Rect ScreenOf(const Object& object) {
    const Engine& engine = object.scene().engine();
    return {0.0f, 0.0f, static_cast<float>(engine.screenWidth()),
            static_cast<float>(engine.screenHeight())};
}

} // namespace

Rect UiRect::screenRect() const {
    return RectOf(object());
}

// The object's own scale counts too. The canvas is tested first, so a UiRect on the canvas object
// itself adds nothing.
float UiRect::ScaleOf(const Object& object) {
    float scale = 1.0f;
    for (const Object* o = &object; o; o = o->parent()) {
        if (const Canvas* canvas = o->getComponent<Canvas>())
            return scale * canvas->scaleFactor();
        if (const UiRect* r = o->getComponent<UiRect>())
            scale *= r->scale;
    }
    return scale;
}

Rect UiRect::RectOf(const Object& object) {
    if (object.getComponent<Canvas>())
        return ScreenOf(object);
    const Rect parent = object.parent() ? RectOf(*object.parent()) : ScreenOf(object);
    const UiRect* r = object.getComponent<UiRect>();
    if (!r)
        return parent;
    const float scale = ScaleOf(object);
    const Vec2 origin{parent.x, parent.y};
    const Vec2 size{parent.width, parent.height};
    // With scale 2 in a 1600 x 960 parent, anchors (0.5, 0.5) and offsets (-50, -20) and (50, 20)
    // give corners (700, 440) and (900, 520), a 200 x 80 rectangle.
    const Vec2 topLeft = origin + size * r->anchorMin + r->offsetMin * scale;
    const Vec2 bottomRight = origin + size * r->anchorMax + r->offsetMax * scale;
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

} // namespace ts
