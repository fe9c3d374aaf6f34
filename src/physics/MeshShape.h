#pragma once
// A static triangle-mesh collider: a built-in mesh ("box", "sphere", "cylinder", "cone",
// "capsule", "plane"; see Mesh.h) or a data model ("models/<name>.json", see Model.h), in its
// object's frame and scale. On a dynamic body it collides as the convex hull of its vertices.

#include "geometry/Mesh.h"
#include "geometry/Model.h"
#include "physics/Shape.h"

#include <string>

namespace ts {

class MeshShape : public Shape {
public:
    std::string mesh = "box"; // read when the shape wakes

    // Reads the mesh, then joins the world; an unknown mesh is logged and collides as nothing.
    void awake() override;

    std::unique_ptr<btCollisionShape> buildCollisionShape(const Vec3& scale,
                                                          bool onMovingBody) const override;
    // Inside the built-in solid, or inside one of the model's parts (a plane contains nothing).
    bool containsLocal(const Vec3& local) const override;

private:
    MeshData triangles_; // object units
    Model model_;        // the parts of a data model, or one part for a built-in mesh
};

} // namespace ts
