#pragma once
// A user-interface image: a sprite stretched over its rectangle and tinted by a colour,
// optionally filled part-way (health bars, ammunition gauges).

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace ts {

class Gui;
struct Rect;

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2 };
constexpr FillMethod EnumLast(FillMethod) {
    return FillMethod::Vertical;
}
// Where a partial fill starts: Start is the left (horizontal) or bottom (vertical) edge.
enum class FillOrigin { Start = 0, End = 1 };
constexpr FillOrigin EnumLast(FillOrigin) {
    return FillOrigin::End;
}

class Image : public Component {
public:
    Texture sprite;                     // empty draws a plain rectangle of `color`
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; // RGBA 0..1
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.0f;    // 0..1 of the rectangle shown (clamped when drawn)
    bool blocksPointer = false; // a press on it does not reach what lies beneath

    // Sets the fill amount, clamped to [0, 1].
    void setFillAmount(float amount);
    // Draws `shownSprite` (the sprite, or a button's look of it) into `rect` (GUI pixels),
    // coloured by `color` times `tint` and cut to the fill; nothing when the fill is empty or
    // the colour transparent.
    void draw(Gui& gui, const Rect& rect, const Texture& shownSprite, const Vec4& tint) const;
};

} // namespace ts
