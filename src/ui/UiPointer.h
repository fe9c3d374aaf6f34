#pragma once
// The pointer side of the user interface: fingers and the mouse (Input.h) pressing buttons,
// pointer enter and leave events, and the clicks an input script queues.
//
// A finger that touches down on a pointer target (a button, or an image marked blocksPointer)
// belongs to the UI until it lifts: it never reaches what lies beneath, nor the touch zones.
// A press that began on a button and is released over that same button clicks it: every
// enabled component of the button's object gets onPointerClick (the Button calls its
// bindings). Hover is the topmost target under the mouse or under a finger that is down; it
// and its ancestors get onPointerEnter when it begins and onPointerExit when it ends (also when
// the object is hidden, so hover looks reset).

#include "engine/Ref.h"
#include "ui/UiElements.h"

#include <string>
#include <vector>

namespace ts {

class Button;
class Input;
class Object;
class Scene;

class UiPointer {
public:
    // Routes this frame's fingers, the mouse and the scripted clicks of `input` to the targets
    // of `scene` (collected this frame, in drawing order).
    void update(Scene& scene, Input& input, const std::vector<UiTarget>& targets);
    // True while the finger (-1: the mouse) belongs to the UI.
    bool claims(long fingerId) const;
    // True when a finger touched down this frame (the pointer is in use).
    bool pressedThisFrame() const { return pressedThisFrame_; }
    // Forgets every press and hover (a new scene).
    void reset();

    // Delivers a click to every enabled component of `object` (pointer, focus or script).
    static void Click(Object& object);

private:
    struct Claim {
        long finger = 0;
        Ref<Object> target;
        Ref<Button> button; // set when the press began on an interactable button
    };
    void trackFingers(const Input& input, const std::vector<UiTarget>& targets);
    void releaseFinger(size_t claim, const Vec2& at, const std::vector<UiTarget>& targets);
    void updateHover(const Input& input, const std::vector<UiTarget>& targets);
    void updateButtonStates(const Input& input, const std::vector<UiTarget>& targets);
    void deliverScriptedClicks(Scene& scene, Input& input, const std::vector<UiTarget>& targets);

    std::vector<Claim> claims_;
    std::vector<Ref<Object>> hovered_; // the hovered targets and their ancestors
    std::vector<Ref<Button>> flagged_; // buttons shown hovered or pressed last frame
    bool pressedThisFrame_ = false;
};

} // namespace ts
