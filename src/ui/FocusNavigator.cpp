/*
 * Keeps one focused button and moves or presses it from the keys and gamepad buttons of the frame.
 * Each update first filters the pointer targets down to the buttons that may take the focus, then
 * drops a focus that is no longer among them, and only then reads the input. The draw step works
 * from the stored focus alone.
 */
#include "ui/FocusNavigator.h"

#include "engine/Input.h"
#include "render/Gui.h"
#include "ui/Button.h"
#include "ui/UiPointer.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts {

namespace {

// Interactable buttons that are not covered by another target at their centre.
std::vector<const UiTarget*> Candidates(const std::vector<UiTarget>& targets) {
    // TopmostTargetAt is compared by address, so it must search this same vector. The result
    // points into `targets` and is valid only as long as that vector is unchanged.
    std::vector<const UiTarget*> out;
    for (const UiTarget& t : targets)
        if (t.button && t.button->interactable && TopmostTargetAt(targets, t.rect.center()) == &t)
            out.push_back(&t);
    return out;
}

// Gives one direction at a time: with Up and Left pressed in the same frame, Up wins. Screen y
// grows downwards, so Up is -1.
Vec2 DirectionPressed(const Input& in) {
    if (in.anyPressedThisFrame({"Up"}, {"dpup"}))
        return {0.0f, -1.0f};
    if (in.anyPressedThisFrame({"Down"}, {"dpdown"}))
        return {0.0f, 1.0f};
    if (in.anyPressedThisFrame({"Left"}, {"dpleft"}))
        return {-1.0f, 0.0f};
    if (in.anyPressedThisFrame({"Right"}, {"dpright"}))
        return {1.0f, 0.0f};
    return {0.0f, 0.0f};
}

} // namespace

void FocusNavigator::setFocus(Button* button) {
    // The old button may be gone, hence the null check; its flag is cleared first, so refocusing
    // the same button leaves it set.
    if (Button* old = focused_.get())
        old->setFocused(false);
    focused_ = Ref<Button>(button);
    if (button)
        button->setFocused(true);
}

void FocusNavigator::clear() {
    setFocus(nullptr);
}

void FocusNavigator::update(const Input& in, const std::vector<UiTarget>& targets, bool active,
                            bool pointerPressed) {
    const std::vector<const UiTarget*> candidates = Candidates(targets);
    // With nothing focused this is false, as candidates have a button, and the clear below changes
    // nothing.
    const bool stillThere = std::any_of(candidates.begin(), candidates.end(),
                                        [&](auto* t) { return t->button == focused_.get(); });
    if (!active || pointerPressed || !stillThere)
        clear();
    if (!active || candidates.empty())
        return;
    const bool tab = in.keyPressedThisFrame("Tab");
    const Vec2 dir = DirectionPressed(in);
    const bool press = in.anyPressedThisFrame({"Return", "Keypad Enter", "Space"}, {"a"});
    if (!tab && dir == Vec2(0.0f) && !press)
        return;
    if (!focused_) {
        setFocus(candidates.front()->button);
        return;
    }
    // Pressing comes before moving, so a frame with both only clicks. It returns at once because
    // the bindings may change the scene.
    if (press) {
        UiPointer::Click(focused_->object());
        return;
    }
    const bool back = in.keyHeld("Left Shift") || in.keyHeld("Right Shift");
    setFocus(tab ? step(candidates, back ? -1 : 1) : nearestToward(candidates, dir));
}

Button* FocusNavigator::step(const std::vector<const UiTarget*>& candidates, int direction) const {
    const int n = static_cast<int>(candidates.size());
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (candidates[i]->button == focused_.get())
            at = i;
    // The second modulo wraps negative steps: from 0 back by one among 3, -1 % 3 is -1, plus 3 is
    // 2.
    return candidates[((at + direction) % n + n) % n]->button;
}

Button* FocusNavigator::nearestToward(const std::vector<const UiTarget*>& candidates,
                                      const Vec2& dir) const {
    const Vec2 from = UiRect::RectOf(focused_->object()).center();
    // With no button in that direction the focus stays where it is.
    Button* best = focused_.get();
    float bestScore = std::numeric_limits<float>::max();
    for (const UiTarget* t : candidates) {
        const Vec2 v = t->rect.center() - from;
        const float along = glm::dot(v, dir);
        if (t->button == focused_.get() || along <= 0.5f)
            continue;
        // Straight ahead beats the same distance off to the side.
        const float score = along + 2.0f * std::abs(v.x * dir.y - v.y * dir.x);
        // A button 100 ahead scores 100, while one 60 ahead and 30 aside scores 60 + 2 * 30 = 120
        // and loses. On a tie the earlier candidate stays.
        if (score < bestScore) {
            bestScore = score;
            best = t->button;
        }
    }
    return best;
}

void FocusNavigator::draw(Gui& gui) const {
    const Button* b = focused_.get();
    if (!b || !b->object().activeInHierarchy())
        return;
    const Rect r = UiRect::RectOf(b->object());
    const float t = frameThickness * UiRect::ScaleOf(b->object());
    gui.setColor(frameColor);
    // The four strips lie outside the button; the top and bottom ones are longer by the thickness
    // at both ends to close the corners.
    gui.drawRect({r.x - t, r.y - t, r.width + 2 * t, t});
    gui.drawRect({r.x - t, r.y + r.height, r.width + 2 * t, t});
    gui.drawRect({r.x - t, r.y, t, r.height});
    gui.drawRect({r.x + r.width, r.y, t, r.height});
    gui.resetState();
}

} // namespace ts
