#pragma once
// Rigid-body physics of one scene (Bullet underneath; no Bullet type is visible here).

namespace ts {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `dt` seconds: bodies follow moved transforms, the world steps, dynamic
    // bodies write their poses back, then contact and trigger events are delivered.
    void step(float dt);

private:
    Scene& scene_;
};

} // namespace ts
