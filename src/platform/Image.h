#pragma once
// A user-interface image: a sprite tinted by a colour, optionally filled part-way.

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace ts {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2 };

class Image : public Component {
public:
    Texture sprite;                          // empty draws a plain rectangle of `color`
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};      // RGBA 0..1
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;                 // 0..1 of the rectangle shown (from left / bottom)
    bool blocksPointer = false;              // a press on it does not reach what lies beneath

    void setFillAmount(float amount);        // clamped to [0, 1]
};

} // namespace ts
