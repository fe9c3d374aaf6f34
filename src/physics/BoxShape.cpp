/*
 * Builds a Bullet box from the edge lengths and the object's scale, and tests points in unscaled
 * object units.
 */
#include "physics/BoxShape.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "physics/PhysicsImpl.h"

namespace ts {

TS_COMPONENT(BoxShape) {
    Shape::DescribeShape(t);
    t.field("size", &BoxShape::size);
}

std::unique_ptr<btCollisionShape> BoxShape::buildCollisionShape(const Vec3& scale, bool) const {
    // Bullet takes half extents: size 2 at scale -3 gives 3.
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    if (!(glm::all(glm::greaterThan(half, Vec3(0.0f)))))
        Log::Warning("BoxShape on '" + object().path() + "': flat or negative size");
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // A half extent of 0.05 gives 0.01; from 0.2 upwards it stays at 0.04.
    box->setMargin(std::clamp(0.2f * smallest, 0.001f, 0.04f));
    return box;
}

bool BoxShape::containsLocal(const Vec3& local) const {
    return glm::all(glm::lessThanEqual(glm::abs(local), glm::abs(size) * 0.5f));
}

} // namespace ts
