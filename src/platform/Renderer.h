#pragma once
// Draws a mesh with a material on its object.
//
// `mesh` names a built-in mesh ("box", "sphere", "cylinder", "cone", "capsule", "plane",
// "terrain") or a composite model described in data ("models/<name>.json" under assets/).
// Built-in meshes span one unit (box -0.5..0.5) and are sized by the object's scale.

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>

namespace ts {

class Renderer : public Component {
public:
    std::string mesh = "box";
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; // material colour (RGBA, 0..1), multiplied with the texture
    Texture texture;                    // main texture; empty draws the plain colour
    bool transparent = false;           // blended after opaque geometry, no depth writes
    bool castsShadow = true;

    // The material's main texture; swapping it takes effect on the next frame drawn.
    const Texture& mainTexture() const { return texture; }
    void setMainTexture(const Texture& t) { texture = t; }
};

} // namespace ts
