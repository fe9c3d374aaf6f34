#pragma once
// Walking the shown user interface: canvases in drawing order, the elements that take the
// pointer and the topmost one under a point. Everything here is valid for the frame it is
// collected in only (objects may be destroyed at the end of the frame).

#include "engine/Math.h"
#include "engine/Object.h"
#include "render/Gui.h"

#include <vector>

namespace ts {

class Button;
class Canvas;
class Scene;

// Something that takes the pointer: an enabled Button, or an enabled Image marked
// blocksPointer, on a shown object.
struct UiTarget {
    Object* object = nullptr;
    Rect rect;                // GUI pixels, top-left origin
    Button* button = nullptr; // the button that takes the press; nullptr for a blocking image
};

// Visits `root` and its shown descendants, parents before children, siblings in order.
template <class F>
void ForEachShown(Object& root, F&& visit) {
    if (!root.activeInHierarchy())
        return;
    visit(root);
    for (Object* child : root.children())
        ForEachShown(*child, visit);
}

// The enabled canvases on shown objects that have no canvas above them, in drawing order:
// by sortOrder, then scene order.
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene);
// Every pointer target of the shown canvases, in drawing order (the last one is on top).
std::vector<UiTarget> CollectPointerTargets(const Scene& scene);
// The topmost target containing `point` (GUI pixels), or nullptr.
const UiTarget* TopmostTargetAt(const std::vector<UiTarget>& targets, const Vec2& point);

} // namespace ts
