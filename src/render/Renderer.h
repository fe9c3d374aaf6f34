#pragma once
// Draws a mesh with a material on its object.
//
// `mesh` names a built-in mesh ("box", "sphere", "cylinder", "cone", "capsule", "plane" — see
// Mesh.h for their shapes — or "terrain", the surface of the TerrainShape on the same object)
// or a composite model described in data ("models/<name>.json" under assets/, see Model.h).
// Built-in meshes span one unit (box -0.5..0.5) and are sized by the object's scale.
// `material` chooses how it is shaded: "standard" (lit, textured), "terrain" (layers of sand,
// grass, rock and snow by height and slope, see RenderEnvironment.h; the texture is unused) or
// "water" (moving ripples, the sky's reflection, the sun's glint and a lighter band along land).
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
    std::string material = "standard";  // "standard", "terrain" or "water"
    float emission = 0.0f;              // 0..1: share of the colour that shines unlit (glows)
    bool castShadows = true;            // drawn into the sun's shadow map

    // The material's main texture; swapping it takes effect on the next frame drawn.
    const Texture& mainTexture() const { return texture; }
    void setMainTexture(const Texture& t) { texture = t; }

    // Checks the mesh and material names once; an unknown mesh or a bad model file is logged
    // with the object's path and draws nothing, an unknown material draws as "standard".
    void awake() override;
};

} // namespace ts
