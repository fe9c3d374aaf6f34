#pragma once
// A rigid body on an object. Shapes on the object and on its children (down to the next body)
// make up its collision volume; its centre of mass is the object's origin.
//
// Force modes: Force (units of mass x acceleration, applied over the step), Impulse (mass x
// velocity change, at once), Acceleration (over the step, mass ignored), VelocityChange (at
// once, mass ignored). Forces on a kinematic or static body do nothing.
// The configuration fields may change at run time; the body applies them at the next step.

#include "engine/Component.h"
#include "engine/Math.h"

namespace ts {

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class Body : public Component {
public:
    // --- configuration (scene fields) ---
    float mass = 1.0f;         // mass units; 0 makes a static body
    float drag = 0.0f;         // linear damping per second: speed x exp(-drag x t)
    float angularDrag = 0.05f; // angular damping per second, likewise
    bool useGravity = true;
    bool isKinematic = false; // moved by its transform only; pushes others
    bool continuous = false;  // swept every step (small fast projectiles)

    // --- state ---
    Vec3 velocity() const; // units per second, world
    // Sets the velocity (wakes the body).
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const; // radians per second, world
    // Sets the angular velocity (wakes the body).
    void setAngularVelocity(const Vec3& w);
    Quat rotation() const; // the body's world rotation
    // Turns the body and its object at once (a teleport).
    void setRotation(const Quat& q);
    Vec3 position() const; // world, units
    // Moves the body and its object at once (a teleport).
    void setPosition(const Vec3& p);
    // Switches between kinematic and dynamic now.
    void setKinematic(bool kinematic);
    // Stops the body until something touches it or it is woken.
    void sleep();
    void wakeUp();
    bool sleeping() const;

    // --- forces ---
    // A force along world axes.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force along the body's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A torque about world axes (Force and Impulse use mass x inertia units; the other two
    // are angular accelerations and velocity changes in radians per second).
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A blast: zero beyond `radius`; inside it, strength x (1 - distance / radius) along the
    // direction from `center` (lowered by `upwardsModifier` units) to the body's centre;
    // distance is from `center` to the body's centre.
    void addExplosionForce(float strength, const Vec3& center, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // --- moments ---
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_ = nullptr; // owned by the physics world
};

} // namespace ts
