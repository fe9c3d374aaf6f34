/*
 * Ties a collider component to its record in the physics world: the record is created on waking,
 * joins and leaves the world as the component is enabled and disabled, and is given up on
 * destruction.
 */
#include "physics/Shape.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/PhysicsImpl.h"

namespace ts {

TS_COMPONENT(Shape) {
    Shape::DescribeShape(t);
}

Body* Shape::attachedBody() const {
    return impl_ && impl_->body ? impl_->body->body : nullptr;
}

Vec3 Shape::toShapeLocal(const Vec3& worldPoint) const {
    return object().inverseTransformPoint(worldPoint) - center;
}

bool Shape::contains(const Vec3& worldPoint) const {
    return containsLocal(toShapeLocal(worldPoint));
}

void Shape::rebuild() {
    if (!impl_ || !impl_->joined)
        return;
    PhysicsWorld::Impl& world = *impl_->world;
    Body::Impl* body = impl_->body;
    // The body is noted before detaching so the shape returns to the same one, with its old volume
    // dropped.
    world.detach(*impl_);
    impl_->collision.reset();
    world.attach(*impl_, body);
}

void Shape::awake() {
    impl_ = scene().physics().impl().createShape(*this);
}

void Shape::onEnable() {
    if (impl_)
        impl_->world->joinShape(*impl_);
}

void Shape::onDisable() {
    if (impl_)
        impl_->world->leaveShape(*impl_);
}

void Shape::onDestroy() {
    if (!impl_)
        return;
    impl_->world->destroyShape(impl_);
    impl_ = nullptr;
}

} // namespace ts
