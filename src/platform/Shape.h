#pragma once
// Collider shapes. A shape joins the body on its own object or the nearest one above it; with
// no body it is static. Sizes are in the object's local units (scaled by its world scale).
//
// Concrete shapes: BoxShape (size), SphereShape (radius), CapsuleShape (radius, height, axis),
// MeshShape (static triangle mesh of a built-in or data mesh), TerrainShape (height field).

#include "platform/Component.h"
#include "platform/Math.h"

namespace ts {

class Body;

class Shape : public Component {
public:
    bool isTrigger = false; // raises trigger enter/leave instead of contacts
    Vec3 center{0.0f};      // local offset of the shape from its object

    // The body this shape belongs to, or nullptr when static.
    Body* attachedBody() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Impl;

protected:
    Impl* impl_ = nullptr; // owned by the physics world
};

} // namespace ts
