#pragma once
// Built-in meshes as triangle lists, made on the CPU (headless too) and uploaded by the
// renderer.
//
// Frame: the scene's own (x right, y up, z forward, left-handed). Every built-in mesh fits the
// unit box -0.5..0.5 and is sized by its object's scale: box; sphere (radius 0.5); cylinder and
// cone (radius 0.5, from y -0.5 to 0.5, the cone's tip up); capsule (radius 0.25, from y -0.5 to
// 0.5); plane (1 x 1 in x and z at y 0, facing up). Triangles wind so that (b - a) x (c - a)
// points out of the surface. Texture coordinates (0, 0) are the texture's top-left corner.

#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ts {

struct MeshVertex {
    Vec3 position{0.0f}; // local units
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle
};

// A height field sampled on a square grid: `resolution` samples per side over `extent`
// (local x and z units) starting at `origin`; heightAt answers local heights.
struct HeightGrid {
    int resolution = 0;
    Vec2 origin{0.0f};
    Vec2 extent{0.0f};
    std::function<float(float x, float z)> heightAt;
};

// --- built-in meshes ---
// True for the names a Renderer may use as a built-in mesh ("terrain" included).
bool IsBuiltinMesh(const std::string& name);
// How finely round meshes are made: Full up close, Low for what covers few pixels.
enum class MeshDetail { Full, Low };

// The named built-in mesh ("box", "sphere", "cylinder", "cone", "capsule", "plane"); empty
// for "terrain" and unknown names.
MeshData BuiltinMesh(const std::string& name, MeshDetail detail = MeshDetail::Full);
// The surface of a height field, normals from its slopes; empty when the grid is smaller than
// 2 x 2 or has no height function.
MeshData TerrainMesh(const HeightGrid& grid);

} // namespace ts
