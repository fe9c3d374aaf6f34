/*
 * Puts a component's calls through to its Bullet rigid body, held in a record that awake gets from
 * the physics world and onDestroy gives back. While there is no record, the velocity getters
 * return zero and calls that only concern Bullet do nothing. Position and rotation belong to the
 * object, and teleport copies them to Bullet. Forces first go through Pushable, which drops them
 * for bodies that physics does not move.
 */
#include "physics/Body.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "physics/PhysicsImpl.h"

namespace ts {

TS_COMPONENT(Body) {
    t.field("mass", &Body::mass);
    t.field("drag", &Body::drag);
    t.field("angularDrag", &Body::angularDrag);
    t.field("useGravity", &Body::useGravity);
    t.field("isKinematic", &Body::isKinematic);
    t.field("continuous", &Body::continuous);
}

namespace {
// Bodies that forces move: dynamic and in the world.
btRigidBody* Pushable(Body::Impl* b) {
    return b && b->dynamic() ? b->rigid.get() : nullptr;
}
} // namespace

// --- state ---

Vec3 Body::velocity() const {
    return impl_ ? FromBt(impl_->rigid->getLinearVelocity()) : Vec3(0.0f);
}

void Body::setVelocity(const Vec3& v) {
    if (!impl_)
        return;
    impl_->rigid->setLinearVelocity(ToBt(v));
    impl_->rigid->activate(true);
    // A kinematic body that stood still is no longer on the list whose velocities are worked out
    // from its moves, so without this the value set above would stay.
    if (impl_->joined)
        impl_->world->world.kinematicChanged(impl_->rigid.get()); // it keeps to its moves
}

Vec3 Body::angularVelocity() const {
    return impl_ ? FromBt(impl_->rigid->getAngularVelocity()) : Vec3(0.0f);
}

void Body::setAngularVelocity(const Vec3& w) {
    if (!impl_)
        return;
    impl_->rigid->setAngularVelocity(ToBt(w));
    impl_->rigid->activate(true);
    if (impl_->joined)
        impl_->world->world.kinematicChanged(impl_->rigid.get());
}

Quat Body::rotation() const {
    return object().rotation();
}

void Body::setRotation(const Quat& q) {
    // The object turns first, because teleport reads the pose from it.
    object().setRotation(q);
    if (impl_)
        impl_->world->teleport(*impl_);
}

Vec3 Body::position() const {
    return object().position();
}

void Body::setPosition(const Vec3& p) {
    object().setPosition(p);
    if (impl_)
        impl_->world->teleport(*impl_);
}

void Body::setKinematic(bool kinematic) {
    // Set before applySettings, which compares the flag with the one last applied and rebuilds the
    // body when they differ.
    isKinematic = kinematic;
    if (impl_)
        impl_->world->applySettings(*impl_);
}

void Body::sleep() {
    if (!Pushable(impl_))
        return;
    // Cleared so that the body does not resume its old motion when woken.
    impl_->rigid->setLinearVelocity(btVector3(0, 0, 0));
    impl_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    impl_->rigid->setActivationState(ISLAND_SLEEPING);
}

void Body::wakeUp() {
    if (Pushable(impl_))
        impl_->rigid->activate(true);
}

bool Body::sleeping() const {
    return Pushable(impl_) && !impl_->rigid->isActive();
}

// --- forces ---

void Body::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* rigid = Pushable(impl_);
    if (!rigid)
        return;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyCentralForce(f);
        break;
    case ForceMode::Impulse:
        rigid->applyCentralImpulse(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again: acceleration 3 on mass 2 is applied as force 6.
        rigid->applyCentralForce(f * mass);
        break;
    case ForceMode::VelocityChange:
        rigid->setLinearVelocity(rigid->getLinearVelocity() + f);
        break;
    }
    rigid->activate(true);
}

void Body::addRelativeForce(const Vec3& force, ForceMode mode) {
    addForce(object().rotation() * force, mode);
}

void Body::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* rigid = Pushable(impl_);
    if (!rigid)
        return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyTorque(t);
        break;
    case ForceMode::Impulse:
        rigid->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
        // Summed in the record instead of going to Bullet here, so repeated calls add up.
        impl_->pendingAngularAcceleration += torque;
        break;
    case ForceMode::VelocityChange:
        rigid->setAngularVelocity(rigid->getAngularVelocity() + t);
        break;
    }
    rigid->activate(true);
}

void Body::addExplosionForce(float strength, const Vec3& center, float radius,
                             float upwardsModifier, ForceMode mode) {
    // Written as a negated test so that a NaN radius is turned away too.
    if (!Pushable(impl_) || !(radius > 0.0f))
        return;
    const Vec3 centre = position();
    const float distance = glm::length(centre - center);
    if (distance >= radius)
        return;
    // The lowered centre only tilts the push; the falloff keeps the true distance. Strength 10,
    // radius 4 and distance 1 give 7.5.
    Vec3 direction = Normalized(centre - (center - kUp * upwardsModifier));
    if (direction == Vec3(0.0f))
        direction = kUp;
    addForce(direction * (strength * (1.0f - distance / radius)), mode);
}

// --- moments ---

void Body::awake() {
    // The record starts outside the world; onEnable joins it.
    impl_ = scene().physics().impl().createBody(*this);
}

void Body::onEnable() {
    if (impl_)
        impl_->world->joinBody(*impl_);
}

void Body::onDisable() {
    // Its shapes pass to the next body above, or stay as static shapes.
    if (impl_)
        impl_->world->leaveBody(*impl_);
}

void Body::onDestroy() {
    if (!impl_)
        return;
    impl_->world->destroyBody(impl_);
    // The record is freed by now, so later calls must find null.
    impl_ = nullptr;
}

} // namespace ts
