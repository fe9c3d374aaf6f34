#pragma once
// A height-field collider centred on its object (plus `center`): `resolution` x `resolution`
// samples spread over size.x (world x) by size.z (world z), each sample 0..1 of size.y above
// the object. It stays level whatever the object's rotation; the object's scale stretches it.
// Row r of the grid lies at z = -size.z / 2 + r x size.z / (resolution - 1), column c at
// x = -size.x / 2 + c x size.x / (resolution - 1) (object units, from the centre). Each grid
// cell is two triangles split along the diagonal from (c + 1, r) to (c, r + 1).

#include "engine/Assets.h"
#include "geometry/Mesh.h"
#include "physics/Shape.h"

#include <optional>
#include <vector>

namespace ts {

class TerrainShape : public Shape {
public:
    std::vector<float> heights;       // row-major samples, 0..1 of size.y
    int resolution = 0;               // samples per side; 0: the square root of heights' count
    Vec3 size{100.0f, 10.0f, 100.0f}; // width (x), height scale (y), depth (z), object units
    // A grayscale PNG whose pixels replace `heights` (black 0, white 1; the image's top row is
    // the far edge, +z, as a map seen from above). It must be square, 2 pixels or more.
    Texture heightmap;

    // World height of the surface under the world point (x, z); outside the grid, the height
    // at the nearest edge.
    float heightAt(float x, float z) const;
    // The sample grid in object units above the object (row-major, sampleResolution() per side;
    // empty before the shape wakes or when its data is unusable).
    const std::vector<float>& samples() const { return samples_; }
    int sampleResolution() const { return samplesPerSide_; }

    // Reads the heights (or the heightmap) into the sample grid, then joins the world.
    void awake() override;

    std::unique_ptr<btCollisionShape> buildCollisionShape(const Vec3& scale,
                                                          bool onMovingBody) const override;
    // Inside the grid's extent and below its surface (the ground is solid).
    bool contains(const Vec3& worldPoint) const override;
    bool containsLocal(const Vec3& local) const override;
    Vec3 collisionOffset(const Vec3& scale) const override;
    bool followsRotation() const override { return false; }

private:
    // The grid from `heights`, or from `heightmap`; false (with a log line) when unusable.
    bool readSamples();
    bool readHeightmap();
    // Height in object units at grid coordinates (column u, row v), on the cell's triangles.
    float gridHeight(float u, float v) const;

    std::vector<float> samples_;
    int samplesPerSide_ = 0;
    float lowest_ = 0.0f;
    float highest_ = 0.0f;
};

// The sample grid of the TerrainShape on `object` (in object units, centred on the object plus
// the shape's centre, rows along z); nullopt when it has none or its data is unusable.
std::optional<HeightGrid> TerrainGridOf(const Object& object);

} // namespace ts
