/*
 * Flattens the shown canvases into one list of pointer targets, back to front, and searches it
 * from the end for the one under a point. Drawing and hit testing share the canvas order, so what
 * is seen on top is also what gets pressed. A target's rectangle is computed once, at collection.
 */
#include "ui/UiElements.h"

#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <algorithm>

namespace ts {

namespace {

// A nested canvas is left out because the walk from its outer canvas already visits it; listing it
// again would duplicate its targets.
bool HasCanvasAbove(const Object& object) {
    for (const Object* o = object.parent(); o; o = o->parent())
        if (o->getComponent<Canvas>())
            return true;
    return false;
}

// A disabled button falls through to the images, and `button` is nulled so the target counts as a
// plain blocker.
bool TakesPointer(const Object& o, Button*& button) {
    button = o.getComponent<Button>();
    if (button && button->enabled())
        return true;
    button = nullptr;
    for (const auto& c : o.components())
        if (const auto* image = dynamic_cast<const Image*>(c.get()))
            if (image->enabled() && image->blocksPointer)
                return true;
    return false;
}

} // namespace

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.findComponents<Canvas>())
        if (c->enabled() && !HasCanvasAbove(c->object()))
            canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<UiTarget> CollectPointerTargets(const Scene& scene) {
    std::vector<UiTarget> targets;
    for (const Canvas* canvas : CanvasesInDrawOrder(scene))
        ForEachShown(canvas->object(), [&targets](Object& o) {
            Button* button = nullptr;
            if (TakesPointer(o, button))
                targets.push_back({&o, UiRect::RectOf(o), button});
        });
    return targets;
}

const UiTarget* TopmostTargetAt(const std::vector<UiTarget>& targets, const Vec2& point) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->rect.contains(point))
            return &*it;
    return nullptr;
}

} // namespace ts
