// Interim: the world steps nothing until the physics layer lands.
#include "platform/Physics.h"

#include "platform/Body.h"
#include "platform/Shape.h"

namespace ts {

struct PhysicsWorld::Impl {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can destroy Impl only where the type is complete.
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float dt) {}
// Kept just for gravity() to return; step() does not read it.
void PhysicsWorld::setGravity(const Vec3& g) { impl_->gravity = g; }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
// The empty result is the same answer as a miss, so callers need no special case.
std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3&, const Vec3&, float, uint32_t) const {
    return std::nullopt;
}
std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3&, const Vec3&, uint32_t) const {
    return std::nullopt;
}
std::vector<Shape*> PhysicsWorld::overlapSphere(const Vec3&, float) const { return {}; }
void PhysicsWorld::ignore(Shape&, Shape&, bool) {}

} // namespace ts
