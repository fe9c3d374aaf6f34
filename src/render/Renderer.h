#pragma once
// Draws a mesh with a material on its object.
//
// `mesh` names a built-in mesh ("box", "sphere", "cylinder", "cone", "capsule", "plane" — see
// Mesh.h for their shapes — or "terrain", the surface of the TerrainShape on the same object)
// or a composite model described in data ("models/<name>.json" under assets/, see Model.h).
// Built-in meshes span one unit (box -0.5..0.5) and are sized by the object's scale.
// The component's enabled switch shows and hides what it draws.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace ts {

class Renderer : public Component {
public:
    std::string mesh = "box";
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; // material colour (RGBA, 0..1), multiplied with the texture
    Texture texture;                    // main texture; empty draws the plain colour
    Vec2 tiling{1.0f, 1.0f};            // times the texture repeats across the mesh
    bool transparent = false;           // blended after opaque geometry, no depth writes

    // The material's main texture; swapping it takes effect on the next frame drawn.
    const Texture& mainTexture() const { return texture; }
    void setMainTexture(const Texture& t) { texture = t; }

    // Checks the mesh name once; an unknown mesh or a bad model file is logged with the
    // object's path and draws nothing.
    void awake() override;
};

} // namespace ts
