/*
 * Checks the vertex and index data of the builtin meshes and of terrain as numbers, without
 * drawing. The first tests work on plain MeshData and compute bounds, winding and enclosed volume
 * from the triangles themselves. The last one builds a scene through the RenderTest fixture, turns
 * its terrain object into a grid and then a mesh, and compares the result with the collider's
 * heights. A triangle counts as facing the way cross(b - a, c - a) points, so the order of its
 * three indices matters throughout.
 */
#include "TestKit.h"
#include "geometry/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ts {
namespace {

// Volume enclosed by a triangle mesh; positive when every triangle faces outwards.
float SignedVolume(const MeshData& m) {
    float v = 0.0f;
    // Each triangle spans a tetrahedron with the origin, of signed volume dot(a, cross(b, c)) / 6;
    // over a closed mesh the parts outside the solid cancel out. An incomplete last triple is
    // skipped, and a mesh without indices gives 0.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        v += glm::dot(m.vertices[m.indices[i]].position,
                      glm::cross(m.vertices[m.indices[i + 1]].position,
                                 m.vertices[m.indices[i + 2]].position)) /
             6.0f;
    return v;
}

TEST(RenderMesh, BuiltinSolidsFitTheUnitBoxFaceOutwardsAndHoldTheirVolume) {
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        const char* name;
        float volume;
        Vec3 extent; // size of the bounding box
    };
    // The volumes are exact ones for the ideal solids. The cone of radius 0.5 and height 1 holds
    // pi * 0.25 / 3 = pi / 12. The capsule has radius 0.25: a cylinder of height 0.5 (about 0.098)
    // plus two half spheres (about 0.065) gives about 0.164.
    const Case cases[] = {
        {"box", 1.0f, {1, 1, 1}},
        {"sphere", pi / 6.0f, {1, 1, 1}},
        {"cylinder", pi / 4.0f, {1, 1, 1}},
        {"cone", pi / 12.0f, {1, 1, 1}},
        {"capsule", pi * 0.0625f * 0.5f + 4.0f / 3.0f * pi * 0.015625f, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData m = BuiltinMesh(c.name);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both corners.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, test::kClose);
            EXPECT_GE(v.uv.x, 0.0f);
            EXPECT_LE(v.uv.y, 1.0f);
        }
        // Has to pass before SignedVolume runs, which looks vertices up by index without a range
        // check.
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.vertices.size());
        EXPECT_NEAR(glm::distance(hi - lo, c.extent), 0.0f, test::kClose);
        EXPECT_NEAR(glm::distance((hi + lo) * 0.5f, Vec3(0.0f)), 0.0f, test::kClose);
        // Tessellation loses a little of a round solid's volume, never gains it.
        const float volume = SignedVolume(m);
        // A mesh wound inwards has a negative volume and fails here, so this bound tests the
        // winding as well as the size.
        EXPECT_GT(volume, c.volume * 0.97f);
        EXPECT_LE(volume, c.volume * 1.0001f);
    }
}

TEST(RenderMesh, PlaneFacesUpAndUnknownNamesGiveNothing) {
    const MeshData plane = BuiltinMesh("plane");
    ASSERT_EQ(plane.indices.size(), 6u);
    // Both triangles must have a normal with positive y; one wound the other way would face down.
    for (size_t i = 0; i < plane.indices.size(); i += 3) {
        const Vec3 a = plane.vertices[plane.indices[i]].position;
        const Vec3 b = plane.vertices[plane.indices[i + 1]].position;
        const Vec3 c = plane.vertices[plane.indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    // "terrain" is a builtin name without a fixed shape: its geometry comes from a HeightGrid, so
    // BuiltinMesh gives nothing while IsBuiltinMesh still says yes.
    EXPECT_TRUE(BuiltinMesh("terrain").indices.empty());
    EXPECT_TRUE(BuiltinMesh("teapot").indices.empty());
    EXPECT_TRUE(IsBuiltinMesh("terrain"));
    EXPECT_FALSE(IsBuiltinMesh("models/helicopter.json"));
}

TEST(RenderMesh, TerrainFollowsItsHeightsWithSlopeNormals) {
    HeightGrid grid;
    // Five points a side make 25 vertices and 4 x 4 cells of two triangles, 96 indices in all.
    grid.resolution = 5;
    grid.origin = {-10, -10};
    grid.extent = {20, 20};
    grid.heightAt = [](float x, float z) { return 0.5f * x + 3.0f; };
    const MeshData m = TerrainMesh(grid);
    ASSERT_EQ(m.vertices.size(), 25u);
    ASSERT_EQ(m.indices.size(), 4u * 4u * 6u);
    // A surface y = f(x, z) has the upward normal (-df/dx, 1, -df/dz), here (-0.5, 1, 0) before
    // normalizing. The slope is the same everywhere, so vertices on the border must have it too.
    const Vec3 slopeNormal = glm::normalize(Vec3(-0.5f, 1.0f, 0.0f));
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(v.position.y, 0.5f * v.position.x + 3.0f, test::kClose);
        EXPECT_NEAR(glm::distance(v.normal, slopeNormal), 0.0f, test::kClose);
    }
    // Vertices start at the corner of least x and z and end at the opposite one: 0.5 * -10 + 3 =
    // -2 and 0.5 * 10 + 3 = 8.
    EXPECT_EQ(m.vertices.front().position, Vec3(-10, -2, -10));
    EXPECT_EQ(m.vertices.back().position, Vec3(10, 8, 10));
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position;
        const Vec3 b = m.vertices[m.indices[i + 1]].position;
        const Vec3 c = m.vertices[m.indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f); // seen from above
    }
    // A single point a side encloses no cell, so there is nothing to build.
    grid.resolution = 1;
    EXPECT_TRUE(TerrainMesh(grid).vertices.empty());
}

} // namespace
} // namespace ts

#include "RenderTestKit.h"
#include "physics/TerrainShape.h"

namespace ts::test {
namespace {

class RenderTerrainTest : public RenderTest {};

TEST_F(RenderTerrainTest, SurfaceLiesWhereTheColliderIs) {
    // The island stands away from the origin on all three axes, so local and world coordinates
    // can't be mixed up unnoticed. Its heights are fractions of the size's y: 0.5 stands for 5
    // units.
    build(R"({"objects": [{"name": "Island", "position": [100, 5, -50], "components": [
        {"type": "TerrainShape", "resolution": 3, "size": [40, 10, 20],
         "heights": [0, 0.5, 0, 0.2, 1, 0.4, 0, 0.1, 0]},
        {"type": "Renderer", "mesh": "terrain"}]},
        {"name": "Flat", "components": [{"type": "Renderer", "mesh": "terrain"}]}]})");
    const Object& island = *engine->scene()->find("Island");
    const auto grid = TerrainGridOf(island);
    ASSERT_TRUE(grid.has_value());
    const MeshData m = TerrainMesh(*grid);
    ASSERT_EQ(m.vertices.size(), 9u);
    const TerrainShape& shape = *island.getComponent<TerrainShape>();
    for (const MeshVertex& v : m.vertices) {
        // The mesh is in the object's own space while the collider is asked in world space, so
        // each vertex is moved before the two are compared.
        const Vec3 world = island.transformPoint(v.position);
        EXPECT_NEAR(world.y, shape.heightAt(world.x, world.z), kClose) << world.x << " " << world.z;
    }
    // Index 4 is the middle of the 3 x 3 vertices: height 1 times 10, without the object's own y
    // of 5.
    EXPECT_EQ(m.vertices[4].position, Vec3(0, 10, 0)); // the peak in the middle
    EXPECT_EQ(m.vertices[0].position, Vec3(-20, 0, -10));
    // A terrain Renderer alone is not enough: without a TerrainShape beside it there are no
    // heights to take a grid from.
    EXPECT_FALSE(TerrainGridOf(*engine->scene()->find("Flat")).has_value());
}

} // namespace
} // namespace ts::test
