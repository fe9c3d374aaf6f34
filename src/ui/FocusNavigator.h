#pragma once
// Menus without a pointer: the keyboard and the gamepad move a visible focus between the
// interactable buttons of the shown panels and press the focused one.
//
//   Tab / Shift+Tab                 next / previous button in drawing order
//   arrow keys, gamepad d-pad       the nearest button in that direction on screen
//   Return, Keypad Enter, Space, A  press the focused button (the first press of a key with
//                                   nothing focused only shows the focus)
// Navigation runs only while no touch-control layer is enabled (menus, pause and end
// screens), so in flight the same keys keep steering and firing. A button covered by a
// pointer target (a lock overlay) cannot take the focus; a pointer press hides it.

#include "engine/Ref.h"
#include "ui/UiElements.h"

#include <vector>

namespace ts {

class Button;
class Gui;
class Input;

class FocusNavigator {
public:
    Vec4 frameColor{1.0f, 0.85f, 0.2f, 0.95f}; // RGBA of the focus frame
    float frameThickness = 3.0f;               // reference pixels

    // Moves or presses the focus from this frame's keys and gamepad buttons; `targets` are the
    // frame's pointer targets. Does nothing but drop the focus when `active` is false.
    void update(const Input& input, const std::vector<UiTarget>& targets, bool active,
                bool pointerPressed);
    // The focused button, or nullptr.
    Button* focused() const { return focused_.get(); }
    // Draws the frame around the focused button (GUI pass).
    void draw(Gui& gui) const;
    // Drops the focus.
    void clear();

private:
    void setFocus(Button* button);
    Button* step(const std::vector<const UiTarget*>& candidates, int direction) const;
    Button* nearestToward(const std::vector<const UiTarget*>& candidates, const Vec2& dir) const;

    Ref<Button> focused_;
};

} // namespace ts
