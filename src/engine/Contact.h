#pragma once
// What a contact or trigger event tells the components it is delivered to.
// The pointers are valid for the duration of the call only; keep a Ref to hold on.

#include "engine/Math.h"

#include <vector>

namespace ts {

class Object;

struct ContactPoint {
    Vec3 point{0.0f};  // world position, units
    Vec3 normal{0.0f}; // world unit normal, pointing from the other shape towards this one
};

struct Contact {
    // The other side's shape: the object its collider shape sits on.
    Object* collider = nullptr;
    // The other side's body object, or `collider` itself when that shape has no body.
    Object* object = nullptr;
    // This side's shape object (a child of the receiving body for compound bodies).
    Object* ownCollider = nullptr;
    // Touching points (empty for trigger events).
    std::vector<ContactPoint> points;
    // Velocity of the other side relative to this one, units per second (world).
    Vec3 relativeVelocity{0.0f};
};

} // namespace ts
