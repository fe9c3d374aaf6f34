/*
 * Turns a mesh name into collision geometry. On waking, the name becomes a list of model parts,
 * which are then flattened into one triangle list. Collision shapes are built from the triangles,
 * while point tests use the parts as exact solids. Both rely on what awake stored, so a later
 * change of name has no effect until it runs again.
 */
#include "physics/MeshShape.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "physics/PhysicsImpl.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace ts {

TS_COMPONENT(MeshShape) {
    Shape::DescribeShape(t);
    t.field("mesh", &MeshShape::mesh);
}

namespace {

// A triangle mesh shape that owns its triangles (declared first, so built first).
struct OwnedTriangles {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
};
// Bases are built in order and destroyed in reverse, so the triangles outlive the Bullet shape,
// which only points at them.
struct OwnedMeshShape : OwnedTriangles, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : OwnedTriangles{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

// The built-in solids of Mesh.h, in their unit frame.
bool InsideBuiltin(const std::string& mesh, const Vec3& p) {
    const float radial = std::sqrt(p.x * p.x + p.z * p.z);
    const bool inHeight = std::abs(p.y) <= 0.5f;
    if (mesh == "box")
        return glm::all(glm::lessThanEqual(glm::abs(p), Vec3(0.5f)));
    if (mesh == "sphere")
        return glm::length(p) <= 0.5f;
    if (mesh == "cylinder")
        return inHeight && radial <= 0.5f;
    // The radius narrows from 0.5 at the bottom to 0 at the top, so it is 0.25 at y = 0.
    if (mesh == "cone")
        return inHeight && radial <= 0.5f * (0.5f - p.y);
    if (mesh == "capsule")
        return glm::length(p - Vec3(0.0f, std::clamp(p.y, -0.25f, 0.25f), 0.0f)) <= 0.25f;
    return false;
}

} // namespace

void MeshShape::awake() {
    // Emptied first, so a mesh that fails to load leaves no parts and no triangles.
    model_ = Model{};
    if (IsModelPath(mesh)) {
        std::string error;
        if (const Model* m = ModelLibrary(engine().assets()).get(mesh, error))
            model_ = *m;
        else
            Log::Error("MeshShape on '" + object().path() + "': " + error);
    } else if (IsBuiltinMesh(mesh) && mesh != "terrain") {
        ModelPart part;
        part.mesh = mesh;
        model_.parts.push_back(part);
    } else {
        Log::Error("MeshShape on '" + object().path() + "': unknown mesh '" + mesh +
                   "' (box, sphere, cylinder, cone, capsule, plane or models/<name>.json)");
    }
    triangles_ = MeshData{};
    for (const ModelPart& part : model_.parts) {
        const MeshData piece = BuiltinMesh(part.mesh);
        const glm::mat4 m = part.localMatrix();
        // Each part counts its indices from 0: after a part with 24 vertices, the next one's index
        // 0 becomes 24.
        const auto base = static_cast<uint32_t>(triangles_.vertices.size());
        for (MeshVertex v : piece.vertices) {
            v.position = Vec3(m * Vec4(v.position, 1.0f));
            triangles_.vertices.push_back(v);
        }
        for (uint32_t i : piece.indices)
            triangles_.indices.push_back(base + i);
    }
    // Comes last, because joining the world builds the collision shape from these triangles.
    Shape::awake();
}

std::unique_ptr<btCollisionShape> MeshShape::buildCollisionShape(const Vec3& scale,
                                                                 bool onMovingBody) const {
    if (triangles_.indices.size() < 3)
        return nullptr;
    auto point = [&](uint32_t i) { return ToBt(triangles_.vertices[i].position * scale); };
    // Bullet's triangle mesh shape is meant for things that stay put, so a dynamic body gets a
    // convex hull, which fills in hollows.
    if (onMovingBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const MeshVertex& v : triangles_.vertices)
            hull->addPoint(ToBt(v.position * scale), false);
        // Needed because the points were added without updating the bounds each time.
        hull->recalcLocalAabb();
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < triangles_.indices.size(); i += 3)
        mesh->addTriangle(point(triangles_.indices[i]), point(triangles_.indices[i + 1]),
                          point(triangles_.indices[i + 2]));
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

bool MeshShape::containsLocal(const Vec3& local) const {
    for (const ModelPart& part : model_.parts) {
        // Takes the point back into the part's unit frame, where the fixed sizes in InsideBuiltin
        // hold.
        const Vec3 p = Vec3(glm::inverse(part.localMatrix()) * Vec4(local, 1.0f));
        if (InsideBuiltin(part.mesh, p))
            return true;
    }
    return false;
}

} // namespace ts
