// Interim body: keeps its state without simulation until the physics layer lands.
#include "platform/Body.h"

#include "platform/Object.h"

namespace ts {

// A fresh state is at rest: both velocities are zero.
struct Body::Impl {
    Vec3 velocity{0.0f};
    Vec3 angular{0.0f};
    bool sleeping = false;
};

namespace {
// Hands out one instance per thread whichever body is passed, so nothing is allocated or freed for
// a body and impl_ is not touched.
Body::Impl& State(const Body* b) {
    static thread_local Body::Impl none;
    return none;
}
} // namespace

// Registers the settings only; the velocities are reached through their accessors.
TS_COMPONENT(Body) {
    t.field("mass", &Body::mass);
    t.field("drag", &Body::drag);
    t.field("angularDrag", &Body::angularDrag);
    t.field("useGravity", &Body::useGravity);
    t.field("isKinematic", &Body::isKinematic);
    t.field("continuous", &Body::continuous);
}

Vec3 Body::velocity() const { return State(this).velocity; }
void Body::setVelocity(const Vec3& v) { State(this).velocity = v; }
Vec3 Body::angularVelocity() const { return State(this).angular; }
void Body::setAngularVelocity(const Vec3& w) { State(this).angular = w; }
// The pose has no copy here: these four accessors go straight to the object, so body and object
// cannot disagree about it.
Quat Body::rotation() const { return object().rotation(); }
void Body::setRotation(const Quat& q) { object().setRotation(q); }
Vec3 Body::position() const { return object().position(); }
void Body::setPosition(const Vec3& p) { object().setPosition(p); }
// Writes the same flag as the registered field, so data and code set one value.
void Body::setKinematic(bool kinematic) { isKinematic = kinematic; }
void Body::sleep() {}
void Body::wakeUp() {}
bool Body::sleeping() const { return false; }
void Body::addForce(const Vec3&, ForceMode) {}
void Body::addRelativeForce(const Vec3&, ForceMode) {}
void Body::addTorque(const Vec3&, ForceMode) {}
void Body::addExplosionForce(float, const Vec3&, float, float, ForceMode) {}
void Body::awake() {}
void Body::onEnable() {}
void Body::onDisable() {}
void Body::onDestroy() {}

} // namespace ts
