/*
 * Builds a Bullet sphere from the radius and tests points against it in object units.
 */
#include "physics/SphereShape.h"

#include "physics/PhysicsImpl.h"

namespace ts {

TS_COMPONENT(SphereShape) {
    Shape::DescribeShape(t);
    t.field("radius", &SphereShape::radius);
}

std::unique_ptr<btCollisionShape> SphereShape::buildCollisionShape(const Vec3& scale, bool) const {
    // Mirrored axes count by magnitude: radius 0.5 at scale (-3, 1, 2) gives 1.5.
    const Vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(std::abs(radius) * std::max({s.x, s.y, s.z}));
}

bool SphereShape::containsLocal(const Vec3& local) const {
    return glm::dot(local, local) <= radius * radius;
}

} // namespace ts
