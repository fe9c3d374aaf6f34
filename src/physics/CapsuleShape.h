#pragma once
// A capsule collider around the shape's centre: a cylinder with hemispherical ends along one
// of its object's axes.

#include "physics/Shape.h"

namespace ts {

class CapsuleShape : public Shape {
public:
    float radius = 0.5f; // object units
    float height = 2.0f; // end to end, caps included, object units
    int axis = 1;        // 0 x, 1 y, 2 z

    std::unique_ptr<btCollisionShape> buildCollisionShape(const Vec3& scale,
                                                          bool onMovingBody) const override;
    bool containsLocal(const Vec3& local) const override;

private:
    // `axis` made safe: a value other than 0, 1, 2 means y.
    int safeAxis() const { return axis >= 0 && axis <= 2 ? axis : 1; }
};

} // namespace ts
