#pragma once
// Rigid-body physics of one scene (Bullet underneath; no Bullet type is visible here).
//
// Sections: the world step · queries · ignored pairs · layer collisions.
// Units: positions in units (metres), velocities in units per second, masses in mass units,
// the fixed step 0.02 s. Directions are world vectors in the frame of Math.h.
//
// Queries see shapes where the last physics step (or their joining the world) left them; a
// transform moved since then is picked up at the next step.

#include "engine/Layers.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ts {

class Object;
class Scene;
class Shape;
class Body;

// The nearest hit of a ray. The pointers stay valid until the scene next changes; keep a Ref
// to hold on.
struct RaycastHit {
    Vec3 point{0.0f};         // world
    Vec3 normal{0.0f};        // world unit normal of the surface hit
    float distance = 0.0f;    // units from the ray's origin
    Shape* shape = nullptr;   // the shape hit
    Object* object = nullptr; // the object the shape sits on (a child of a compound body too)
    Body* body = nullptr;     // the body the shape belongs to, or nullptr for a static shape
    std::string tag;          // tag of `object`
    int layer = 0;            // layer of `object`
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- the world step ---
    // One fixed step of `dt` seconds: bodies follow moved transforms, the world steps, fast
    // bodies are swept, dynamic bodies write their poses back, then contact and trigger events
    // are delivered (see docs/architecture.md, "Physics").
    void step(float dt);
    // World gravity, units per second squared (default (0, -9.81, 0)).
    void setGravity(const Vec3& g);
    Vec3 gravity() const;

    // --- queries ---
    // The nearest shape hit by the ray from `origin` along `direction` (need not be unit),
    // within `maxDistance` units, on the layers of `layerMask`. Triggers and shapes containing
    // `origin` are not hit.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      uint32_t layerMask = kDefaultRaycastMask) const;
    // The nearest shape between two points; a shape containing `from` does not count.
    std::optional<RaycastHit> linecast(const Vec3& from, const Vec3& to,
                                       uint32_t layerMask = kDefaultRaycastMask) const;
    // Every shape overlapping the sphere (all layers, triggers included), in a stable order
    // (the order the shapes joined the world).
    std::vector<Shape*> overlapSphere(const Vec3& center, float radius) const;

    // --- ignored pairs ---
    // The two shapes never touch each other and raise no events (both must be awake).
    void ignore(Shape& a, Shape& b, bool ignored = true);

    // --- layer collisions ---
    // Whether shapes on two layers (their objects' layers) touch each other. Starts from
    // LayersCollideByDefault (Layers.h). Queries see every layer whatever this says. A change
    // applies to pairs the broadphase makes afterwards, so set it before the shapes join.
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

    // --- used by Body and Shape ---
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

} // namespace ts
