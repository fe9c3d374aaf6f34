#pragma once
// Collider shapes. A shape joins the body on its own object or the nearest one above it; with
// no body it is static. Sizes are in the object's local units (scaled by its world scale).
// Fields are read when the shape joins the world (awake and enable); call `rebuild` after
// changing one at run time.
//
// Concrete shapes: BoxShape (size), SphereShape (radius), CapsuleShape (radius, height, axis),
// MeshShape (static triangle mesh of a built-in mesh), TerrainShape (height field).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TypeRegistry.h"

#include <memory>

class btCollisionShape;

namespace ts {

class Body;

class Shape : public Component {
public:
    bool isTrigger = false; // raises trigger enter/leave instead of contacts
    Vec3 center{0.0f};      // local offset of the shape from its object (object units)

    // The body this shape belongs to, or nullptr when static or out of the world.
    Body* attachedBody() const;
    // True when the world point lies inside the shape's volume.
    virtual bool contains(const Vec3& worldPoint) const;
    // Rebuilds the collision volume from the fields (after a run-time change of a size).
    void rebuild();

    // --- moments ---
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // --- hooks of the concrete shapes (called by the physics world) ---
    // The collision volume for an object of world scale `scale`, or nullptr (with a log line)
    // when the shape's data cannot make one. `onMovingBody`: it will belong to a dynamic body.
    virtual std::unique_ptr<btCollisionShape> buildCollisionShape(const Vec3& scale,
                                                                  bool onMovingBody) const = 0;
    // True when a point in the shape's own frame (object axes and units, origin at `center`)
    // lies inside.
    virtual bool containsLocal(const Vec3& local) const = 0;
    // World offset of the built volume from the shape's centre (a height field's mid level).
    virtual Vec3 collisionOffset(const Vec3& scale) const { return Vec3(0.0f); }
    // False for volumes that stay level whatever the object's rotation (height fields).
    virtual bool followsRotation() const { return true; }

    // Registers the fields every shape has.
    template <class T>
    static void DescribeShape(TypeBuilder<T>& t) {
        t.field("isTrigger", &Shape::isTrigger);
        t.field("center", &Shape::center);
    }

    struct Impl;
    Impl* impl() const { return impl_; }

protected:
    // The shape's own frame of a world point (object axes and units, origin at `center`).
    Vec3 toShapeLocal(const Vec3& worldPoint) const;

    Impl* impl_ = nullptr; // owned by the physics world
};

} // namespace ts
