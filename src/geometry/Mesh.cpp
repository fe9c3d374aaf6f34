#include "geometry/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ts {

namespace {

// Tessellation of round meshes: segments around the y axis, rings from pole to pole.
struct Detail {
    int segments;
    int rings;
};
constexpr Detail kFull{24, 16};
constexpr Detail kLow{10, 6};
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// One ring of a surface of revolution: radius and height, the outward normal in the (r, y)
// plane, and the texture row.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;
    float v;
};

void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Turns every triangle to face the way its vertex normals point, so generators need not care
// about winding.
void OrientTriangles(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A strip of rings revolved about the y axis.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / segments;
            const float c = std::cos(u * kTau), s = std::sin(u * kTau);
            m.vertices.push_back({{p.radius * c, p.y, p.radius * s},
                                  glm::normalize(Vec3(p.normal.x * c, p.normal.y, p.normal.x * s)),
                                  {u, p.v}});
        }
    const uint32_t row = static_cast<uint32_t>(segments) + 1;
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = base + i * row + j;
            AddQuad(m, a, a + 1, a + row + 1, a + row);
        }
}

// A flat disc of radius `radius` at height `y`, facing up (ny = 1) or down (ny = -1).
void Disc(MeshData& m, float radius, float y, float ny, int segments) {
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, ny, 0.0f}, {0.5f, 0.5f}});
    for (int j = 0; j <= segments; ++j) {
        const float a = static_cast<float>(j) / segments * kTau;
        const float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back(
            {{radius * c, y, radius * s}, {0.0f, ny, 0.0f}, {0.5f + 0.5f * c, 0.5f - 0.5f * s}});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + j, centre + 2 + j});
}

// Points of a sphere's profile from latitude `from` to `to` (radians), centred at `centreY`.
void SphereProfile(std::vector<ProfilePoint>& out, float radius, float centreY, float from,
                   float to, int rings, float totalHeight) {
    for (int i = 0; i <= rings; ++i) {
        const float lat = from + (to - from) * static_cast<float>(i) / rings;
        const Vec2 n(std::cos(lat), std::sin(lat));
        const float y = centreY + radius * n.y;
        out.push_back({radius * n.x, y, n, 0.5f - y / totalHeight});
    }
}

MeshData Box() {
    MeshData m;
    const Vec3 normals[6] = {kRight, -kRight, kUp, -kUp, kForward, -kForward};
    for (const Vec3& n : normals) {
        const Vec3 u = std::abs(n.y) > 0.5f ? kRight : glm::cross(kUp, n);
        const Vec3 v = glm::cross(n, u);
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners)
            m.vertices.push_back(
                {0.5f * (n + c.x * u + c.y * v), n, {0.5f + 0.5f * c.x, 0.5f - 0.5f * c.y}});
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

MeshData Sphere(const Detail& d) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    const float half = std::numbers::pi_v<float> / 2.0f;
    SphereProfile(profile, 0.5f, 0.0f, -half, half, d.rings, 1.0f);
    Revolve(m, profile, d.segments);
    return m;
}

MeshData Cylinder(const Detail& d) {
    MeshData m;
    Revolve(m, {{0.5f, -0.5f, {1, 0}, 1.0f}, {0.5f, 0.5f, {1, 0}, 0.0f}}, d.segments);
    Disc(m, 0.5f, 0.5f, 1.0f, d.segments);
    Disc(m, 0.5f, -0.5f, -1.0f, d.segments);
    return m;
}

MeshData Cone(const Detail& d) {
    MeshData m;
    // The side leans in by 0.5 over a height of 1, so its normal is (1, 0.5) normalised.
    const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
    Revolve(m, {{0.5f, -0.5f, n, 1.0f}, {0.0f, 0.5f, n, 0.0f}}, d.segments);
    Disc(m, 0.5f, -0.5f, -1.0f, d.segments);
    return m;
}

MeshData Capsule(const Detail& d) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    const float half = std::numbers::pi_v<float> / 2.0f;
    SphereProfile(profile, 0.25f, -0.25f, -half, 0.0f, d.rings / 2, 1.0f);
    SphereProfile(profile, 0.25f, 0.25f, 0.0f, half, d.rings / 2, 1.0f);
    Revolve(m, profile, d.segments);
    return m;
}

MeshData Plane() {
    MeshData m;
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const Vec2& c : corners)
        m.vertices.push_back({{c.x, 0.0f, c.y}, kUp, {c.x + 0.5f, 0.5f - c.y}});
    AddQuad(m, 0, 1, 2, 3);
    return m;
}

} // namespace

bool IsBuiltinMesh(const std::string& name) {
    return name == "box" || name == "sphere" || name == "cylinder" || name == "cone" ||
           name == "capsule" || name == "plane" || name == "terrain";
}

MeshData BuiltinMesh(const std::string& name, MeshDetail detail) {
    const Detail& d = detail == MeshDetail::Low ? kLow : kFull;
    MeshData m;
    if (name == "box")
        m = Box();
    else if (name == "sphere")
        m = Sphere(d);
    else if (name == "cylinder")
        m = Cylinder(d);
    else if (name == "cone")
        m = Cone(d);
    else if (name == "capsule")
        m = Capsule(d);
    else if (name == "plane")
        m = Plane();
    OrientTriangles(m);
    return m;
}

MeshData TerrainMesh(const HeightGrid& grid) {
    MeshData m;
    const int n = grid.resolution;
    if (n < 2 || !grid.heightAt)
        return m;
    const Vec2 step = grid.extent / static_cast<float>(n - 1);
    std::vector<float> heights(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            heights[j * n + i] =
                grid.heightAt(grid.origin.x + i * step.x, grid.origin.y + j * step.y);
    auto h = [&](int i, int j) {
        return heights[std::clamp(j, 0, n - 1) * n + std::clamp(i, 0, n - 1)];
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Differences of the neighbouring samples give the slope in x and z; on the
            // edges the neighbour outside is missing, so the span is one step shorter.
            const int x0 = std::max(i - 1, 0), x1 = std::min(i + 1, n - 1);
            const int z0 = std::max(j - 1, 0), z1 = std::min(j + 1, n - 1);
            const float dx = (h(x1, j) - h(x0, j)) / ((x1 - x0) * step.x);
            const float dz = (h(i, z1) - h(i, z0)) / ((z1 - z0) * step.y);
            const float u = static_cast<float>(i) / (n - 1), v = static_cast<float>(j) / (n - 1);
            m.vertices.push_back({{grid.origin.x + i * step.x, h(i, j), grid.origin.y + j * step.y},
                                  glm::normalize(Vec3(-dx, 1.0f, -dz)),
                                  {u, 1.0f - v}});
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // Split along the diagonal from (i + 1, j) to (i, j + 1), as the terrain collider does.
            const uint32_t a = static_cast<uint32_t>(j * n + i);
            m.indices.insert(m.indices.end(), {a, a + 1, a + n, a + 1, a + n + 1, a + n});
        }
    OrientTriangles(m);
    return m;
}

} // namespace ts
