#pragma once
// A user-interface button: a press released over it (or a press of the menu focus) calls its
// bindings, in order. Its Image (on the same object) shows the normal, hover or pressed look:
// the image's colour times the look's colour, and the look's sprite when one is set.

#include "engine/Assets.h"
#include "engine/Binding.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace ts {

class Button : public Component {
public:
    std::vector<Binding> onClick; // called in order when the button is clicked
    bool interactable = true;     // false: shows disabledColor, still takes the press
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 hoverColor{0.9f, 0.9f, 0.9f, 1.0f};
    Vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Texture hoverSprite;   // optional sprite while hovered or focused
    Texture pressedSprite; // optional sprite while pressed

    // A look: the sprite to show and the colour that multiplies the image's own.
    struct Look {
        Texture sprite;
        Vec4 tint{1.0f};
    };
    // What the button's image shows now (pressed, hovered or focused, disabled or normal),
    // given the image's own sprite.
    Look look(const Texture& normalSprite) const;

    // Calls the bindings as a click would (pointer, focus, or an input script); nothing when
    // not interactable.
    void click();
    // A pointer press released over the button.
    void onPointerClick() override { click(); }

    // --- state written by the UI system each frame ---
    // Hovered: a pointer is over it; pressed: a press that began on it is held over it.
    void setPointerState(bool hovered, bool pressed);
    void setFocused(bool focused) { focused_ = focused; }
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    bool focused() const { return focused_; }

private:
    bool hovered_ = false;
    bool pressed_ = false;
    bool focused_ = false;
};

} // namespace ts
