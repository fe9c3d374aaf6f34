#pragma once
// A rigid body on an object. Shapes on the object and on its children (down to the next body)
// make up its collision volume.
//
// Force modes: Force (units of mass x acceleration, applied over the step), Impulse (mass x
// velocity change, at once), Acceleration (over the step, mass ignored), VelocityChange (at
// once, mass ignored).

#include "platform/Component.h"
#include "platform/Math.h"

namespace ts {

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class Body : public Component {
public:
    // --- configuration (scene fields) ---
    float mass = 1.0f;          // mass units; 0 makes a static body
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;   // moved by its transform only; pushes others
    bool continuous = false;    // swept every step (small fast projectiles)

    // --- state ---
    Vec3 velocity() const;                 // units per second, world
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;          // radians per second, world
    void setAngularVelocity(const Vec3& w);
    Quat rotation() const;                 // the body's world rotation
    void setRotation(const Quat& q);
    Vec3 position() const;
    void setPosition(const Vec3& p);
    void setKinematic(bool kinematic);
    void sleep();
    void wakeUp();
    bool sleeping() const;

    // --- forces ---
    // A force along world axes.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force along the body's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A blast: zero beyond `radius`; inside it, strength x (1 - distance / radius) along the
    // direction from `center` (lowered by `upwardsModifier` units) to the body's centre.
    void addExplosionForce(float strength, const Vec3& center, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // --- moments ---
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Impl;

private:
    Impl* impl_ = nullptr; // owned by the physics world
};

} // namespace ts
