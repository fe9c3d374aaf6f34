// Queries of the physics world: ray and line casts, sphere overlaps.
#include "engine/Object.h"
#include "physics/PhysicsImpl.h"

#include <algorithm>

namespace ts {

namespace {

// The nearest solid shape on the mask's layers that does not contain the ray's start.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const Vec3& from, const Vec3& to, uint32_t layerMask)
        : ClosestRayResultCallback(ToBt(from), ToBt(to)), origin(from), mask(layerMask) {}

    // Replaces Bullet's group and mask test, so objects of every layer get through here. Layers
    // are checked per shape in addSingleResult, because the children of one compound body can sit
    // on objects with different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserIndex() != kRoleNone;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound body Bullet reports the child's index in the triangle index; a hit
        // without shape info gives -1.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Shape::Impl* s = ShapeAt(r.m_collisionObject, index);
        // Returning the fraction unchanged rejects the hit without shortening the ray, so shapes
        // behind a trigger or a masked-out shape can still be found.
        if (!s || s->shape->isTrigger || !onMask(s->object->layer()) || s->shape->contains(origin))
            return m_closestHitFraction;
        // Bullet reports only hits no farther than the closest one accepted so far, so the last
        // shape stored here belongs with the point, normal and fraction the base class records.
        hit = s;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    // The range test comes first because shifting by a negative or too large layer is undefined.
    bool onMask(int layer) const {
        return layer >= 0 && layer < layer::kCount && (mask & (1u << layer)) != 0;
    }

    Vec3 origin;
    uint32_t mask;
    Shape::Impl* hit = nullptr;
};

// Every shape touching a probe object.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserIndex() != kRoleNone;
    }

    // Runs for each contact point, and the probe may be on either side, so both sides are offered
    // to add. Bullet ignores the returned value.
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        add(a, indexA);
        add(b, indexB);
        return 0.0f;
    }

    void add(const btCollisionObjectWrapper* w, int index) {
        if (w->getCollisionObject()->getUserIndex() == kRoleNone)
            return; // the probe
        // The wrapper of a compound's child carries that child's shape; triangles of meshes
        // and height fields carry none, and their parents do.
        for (const btCollisionObjectWrapper* p = w; p; p = p->m_parent)
            if (auto* s = static_cast<Shape::Impl*>(p->getCollisionShape()->getUserPointer())) {
                found.push_back(s);
                return;
            }
        if (Shape::Impl* s = ShapeAt(w->getCollisionObject(), index))
            found.push_back(s);
    }

    // May hold a shape several times; overlapSphere removes the repeats.
    std::vector<Shape::Impl*> found;
};

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, uint32_t layerMask) const {
    const Vec3 unit = Normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (unit == Vec3(0.0f) || !(maxDistance > 0.0f))
        return std::nullopt;
    const Vec3 to = origin + unit * maxDistance;
    RayCallback ray(origin, to, layerMask);
    impl_->world.rayTest(ToBt(origin), ToBt(to), ray);
    if (!ray.hit)
        return std::nullopt;
    RaycastHit hit;
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = Normalized(FromBt(ray.m_hitNormalWorld));
    // The fraction runs along a segment maxDistance long: 0.25 of a 40 unit ray is 10 units.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.shape = ray.hit->shape;
    hit.object = &hit.shape->object();
    hit.body = ray.hit->body ? ray.hit->body->body : nullptr;
    hit.tag = hit.object->tag();
    hit.layer = hit.object->layer();
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& from, const Vec3& to,
                                                 uint32_t layerMask) const {
    // Two equal points give a zero direction, which raycast answers with no hit.
    return raycast(from, to - from, glm::length(to - from), layerMask);
}

std::vector<Shape*> PhysicsWorld::overlapSphere(const Vec3& center, float radius) const {
    // Refuses negative and NaN radii; zero passes and is raised to 0.0001 below, which acts nearly
    // as a point test.
    if (!(radius >= 0.0f))
        return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quat(1.0f, 0.0f, 0.0f, 0.0f)));
    OverlapCallback overlap;
    impl_->world.contactTest(&probe, overlap);
    std::vector<Shape::Impl*>& found = overlap.found;
    // Join serials are unique, so sorting puts repeats of a shape side by side, as std::unique
    // needs: serials 7, 3, 7 become 3, 7, 7 and then 3, 7.
    std::sort(found.begin(), found.end(),
              [](const Shape::Impl* a, const Shape::Impl* b) { return a->order < b->order; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Shape*> shapes;
    shapes.reserve(found.size());
    for (const Shape::Impl* s : found)
        shapes.push_back(s->shape);
    return shapes;
}

} // namespace ts
