#pragma once
// A user-interface button: a press released over it calls its bindings, in order.
// Its Image (on the same object) shows the normal, hover or pressed look.

#include "platform/Assets.h"
#include "platform/Binding.h"
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

namespace ts {

class Button : public Component {
public:
    std::vector<Binding> onClick;         // called in order when the button is clicked
    bool interactable = true;
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 hoverColor{0.9f, 0.9f, 0.9f, 1.0f};
    Vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
    Texture hoverSprite;                  // optional sprite while hovered
    Texture pressedSprite;                // optional sprite while pressed

    // Calls the bindings as a click would (pointer, focus, or an input script).
    void click();
    void onPointerClick() override { click(); }
};

} // namespace ts
