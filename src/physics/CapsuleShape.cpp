/*
 * Builds a Bullet capsule along the chosen axis from scaled sizes, and tests points against the
 * unscaled capsule.
 */
#include "physics/CapsuleShape.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "physics/PhysicsImpl.h"

namespace ts {

TS_COMPONENT(CapsuleShape) {
    Shape::DescribeShape(t);
    t.field("radius", &CapsuleShape::radius);
    t.field("height", &CapsuleShape::height);
    t.field("axis", &CapsuleShape::axis);
}

std::unique_ptr<btCollisionShape> CapsuleShape::buildCollisionShape(const Vec3& scale, bool) const {
    if (axis != safeAxis())
        Log::Error("CapsuleShape on '" + object().path() + "': axis " + std::to_string(axis) +
                   " is not 0, 1 or 2; using 1 (y)");
    const int a = safeAxis();
    const Vec3 s = glm::abs(scale);
    // The cross-section must stay round, so the larger of the two sideways scales sets the radius.
    const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const float r = std::abs(radius) * across;
    // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1. A height
    // below two radii gives 0, a sphere.
    const float cylinder = std::max(0.0f, std::abs(height) * s[a] - 2.0f * r);
    switch (a) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

bool CapsuleShape::containsLocal(const Vec3& local) const {
    const int a = safeAxis();
    const float halfCylinder = std::max(0.0f, 0.5f * std::abs(height) - std::abs(radius));
    Vec3 nearest(0.0f);
    // Nearest point on the line between the cap centres; inside means within one radius of it.
    nearest[a] = std::clamp(local[a], -halfCylinder, halfCylinder);
    const Vec3 d = local - nearest;
    return glm::dot(d, d) <= radius * radius;
}

} // namespace ts
