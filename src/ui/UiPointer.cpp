/*
 * Turns finger state into clicks, hover events and button looks. Each update first opens and
 * closes claims, then works out hover, then sets button states from both, and last runs scripted
 * clicks; the states would lag a frame if they came earlier. A claim ties a finger to the target
 * it touched down on and lasts until the finger lifts or disappears from the input.
 */
#include "ui/UiPointer.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/UiRect.h"

#include <algorithm>

namespace ts {

namespace {

// Calls `hook` on every enabled component of `object`; a handler may add or remove components.
template <class F>
void Deliver(Object& object, F&& hook) {
    // Handlers run over a copy of references, since changing the component list would break a
    // direct loop. Enabled is tested just before each call, so a component switched off by an
    // earlier handler is skipped.
    std::vector<Ref<Component>> components;
    for (const auto& c : object.components())
        components.emplace_back(c.get());
    for (const Ref<Component>& c : components)
        if (c && c->enabled())
            hook(*c);
}

bool Contains(const std::vector<Ref<Object>>& list, const Object* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<Object>& r) { return r == o; });
}

const Finger* FindFinger(const Input& input, long id) {
    for (const Finger& f : input.fingers())
        if (f.id == id)
            return &f;
    return nullptr;
}

} // namespace

void UiPointer::Click(Object& object) {
    Deliver(object, [](Component& c) { c.onPointerClick(); });
}

bool UiPointer::claims(long fingerId) const {
    return std::any_of(claims_.begin(), claims_.end(),
                       [fingerId](const Claim& c) { return c.finger == fingerId; });
}

void UiPointer::reset() {
    claims_.clear();
    hovered_.clear();
    flagged_.clear();
}

void UiPointer::update(Scene& scene, Input& input, const std::vector<UiTarget>& targets) {
    trackFingers(input, targets);
    updateHover(input, targets);
    updateButtonStates(input, targets);
    deliverScriptedClicks(scene, input, targets);
}

// A finger that begins and ends within one frame is claimed by the first loop and released by the
// second, so a quick tap still clicks.
void UiPointer::trackFingers(const Input& input, const std::vector<UiTarget>& targets) {
    pressedThisFrame_ = false;
    for (const Finger& f : input.fingers()) {
        if (f.began && !claims(f.id)) {
            pressedThisFrame_ = true;
            if (const UiTarget* hit = TopmostTargetAt(targets, f.position)) {
                // A button that is not interactable still claims the finger, but with a null
                // button, so the release clicks nothing.
                Button* button = hit->button && hit->button->interactable ? hit->button : nullptr;
                claims_.push_back({f.id, Ref<Object>(hit->object), Ref<Button>(button)});
            }
        }
    }
    // Lifted fingers release their press; fingers the platform dropped are forgotten.
    for (size_t i = claims_.size(); i-- > 0;) {
        const Finger* f = FindFinger(input, claims_[i].finger);
        if (!f)
            claims_.erase(claims_.begin() + static_cast<long>(i));
        else if (f->ended)
            releaseFinger(i, f->position, targets);
    }
}

void UiPointer::releaseFinger(size_t claim, const Vec2& at, const std::vector<UiTarget>& targets) {
    // Copied before the erase destroys the claim; the claim is gone before any click handler runs.
    const Ref<Button> button = claims_[claim].button;
    claims_.erase(claims_.begin() + static_cast<long>(claim));
    const UiTarget* hit = TopmostTargetAt(targets, at);
    if (button && hit && hit->button == button.get())
        Click(button->object());
}

void UiPointer::updateHover(const Input& input, const std::vector<UiTarget>& targets) {
    std::vector<Vec2> pointers;
    if (input.mouseInside())
        pointers.push_back(input.mousePosition());
    // Finger -1 is the mouse, already covered by its position above, which also hovers with no
    // button down. A lifted finger stops hovering at once.
    for (const Finger& f : input.fingers())
        if (f.id != -1 && !f.ended)
            pointers.push_back(f.position);
    // Sliding from one button to its neighbour in the same panel exits the first and enters the
    // second; the panel is in both lists and gets neither event.
    std::vector<Ref<Object>> now;
    for (const Vec2& p : pointers)
        if (const UiTarget* hit = TopmostTargetAt(targets, p))
            for (Object* o = hit->object; o; o = o->parent())
                if (!Contains(now, o))
                    now.emplace_back(o);
    // Leaving runs deepest first, entering parents first (`now` lists a target before its parents).
    for (const Ref<Object>& r : hovered_)
        if (r && !Contains(now, r.get()))
            Deliver(*r, [](Component& c) { c.onPointerExit(); });
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (*it && !Contains(hovered_, it->get()))
            Deliver(**it, [](Component& c) { c.onPointerEnter(); });
    // Replaced only after both passes, which compare against last frame's list.
    hovered_ = std::move(now);
}

void UiPointer::updateButtonStates(const Input& input, const std::vector<UiTarget>& targets) {
    // Everything lit last frame is cleared first, so a button that lost its pointer does not stay
    // lit.
    for (const Ref<Button>& b : flagged_)
        if (b)
            b->setPointerState(false, false);
    flagged_.clear();
    for (const UiTarget& t : targets) {
        if (!t.button || !Contains(hovered_, t.object))
            continue;
        t.button->setPointerState(true, false);
        flagged_.emplace_back(t.button);
    }
    // Comes after the hover loop so that pressed wins over plain hover. Sliding off the button
    // drops the pressed look and sliding back restores it, because the claim persists meanwhile.
    for (const Claim& c : claims_) {
        const Finger* f = FindFinger(input, c.finger);
        const UiTarget* hit = f ? TopmostTargetAt(targets, f->position) : nullptr;
        if (!c.button || !hit || hit->button != c.button.get())
            continue;
        c.button->setPointerState(true, true);
        flagged_.push_back(c.button);
    }
}

void UiPointer::deliverScriptedClicks(Scene& scene, Input& input,
                                      const std::vector<UiTarget>& targets) {
    for (const std::string& path : input.takeClicks()) {
        Object* o = scene.find(path);
        if (!o) {
            Log::Warning("scripted click: no object '" + path + "'");
            continue;
        }
        if (!o->activeInHierarchy()) {
            Log::Warning("scripted click: '" + path + "' is hidden");
            continue;
        }
        // A press and release at the centre, so whatever lies on top takes it.
        const UiTarget* hit = TopmostTargetAt(targets, UiRect::RectOf(*o).center());
        if (hit && hit->object != o)
            Log::Info("scripted click on '" + path + "' taken by '" + hit->object->path() + "'");
        // The click goes to the topmost target, not to the named object: naming a label inside a
        // button clicks the button.
        if (hit && hit->button && hit->button->interactable)
            Click(*hit->object);
    }
}

} // namespace ts
