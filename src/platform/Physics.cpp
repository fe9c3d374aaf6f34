#include "platform/Physics.h"

namespace ts {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {}

} // namespace ts
