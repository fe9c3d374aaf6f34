#pragma once
// A sphere collider around the shape's centre. A non-uniform scale takes its largest axis.

#include "physics/Shape.h"

namespace ts {

class SphereShape : public Shape {
public:
    float radius = 0.5f; // object units

    std::unique_ptr<btCollisionShape> buildCollisionShape(const Vec3& scale,
                                                          bool onMovingBody) const override;
    bool containsLocal(const Vec3& local) const override;
};

} // namespace ts
