// One fixed step of the physics world, in order: bodies and shapes follow moved transforms,
// Bullet steps, touching pairs are read from its contacts, fast bodies are swept, dynamic
// bodies write their poses back, then contact and trigger events are collected and delivered.
#include "engine/Component.h"
#include "engine/Object.h"
#include "physics/PhysicsImpl.h"

#include <algorithm>

namespace ts {

namespace {

// How far a swept body stops short of the surface it would have crossed, units.
constexpr float kSweepBackOff = 0.005f;
// Steps a swept pair counts as touching while Bullet's own contacts catch up.
constexpr int kSweepGrace = 2;

Vec3 ImpactVelocity(const Body::Impl* b) {
    if (!b)
        return Vec3(0.0f);
    return b->dynamic() ? b->velocityBefore : FromBt(b->rigid->getLinearVelocity());
}

// A contact point of a manifold, its normal towards body 0 when `towardsBody0`.
ContactPoint PointOf(const btManifoldPoint& pt, bool towardsBody0) {
    // Bullet's normal points from body 1 towards body 0.
    return {FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
            FromBt(pt.m_normalWorldOnB) * (towardsBody0 ? 1.0f : -1.0f)};
}

// The closest solid shape a moving body would cross, skipping what it already touches.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsWorld::Impl& w, const Body::Impl& b)
        : ClosestConvexResultCallback(b.before.getOrigin(),
                                      b.rigid->getWorldTransform().getOrigin()),
          world(w), body(b) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != body.rigid.get() && o->getUserIndex() != kRoleNone &&
               world.mayPair(*body.rigid, *o);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Shape::Impl* s = ShapeAt(r.m_hitCollisionObject, index);
        if (!accepts(s))
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from a surface is not crossing it.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f)
            return m_closestHitFraction;
        hit = s;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }

    bool accepts(const Shape::Impl* s) const {
        if (!s || s->shape->isTrigger || s->body == &body)
            return false;
        for (const Shape::Impl* own : body.solids)
            if (!world.shapesMayTouch(*own, *s) || world.touchingNow(*own, *s))
                return false;
        return true;
    }

    const PhysicsWorld::Impl& world;
    const Body::Impl& body;
    Shape::Impl* hit = nullptr;
};

// True when the body's broadphase bounds hold `shape` at both ends of its travel: whatever the
// sweep could meet on the way, the broadphase has already paired with the body.
bool BoundsCoverTravel(const Body::Impl& b, const btConvexShape& shape) {
    const btBroadphaseProxy* proxy = b.rigid->getBroadphaseHandle();
    if (!proxy)
        return false;
    const btTransform* ends[] = {&b.before, &b.rigid->getWorldTransform()};
    for (const btTransform* pose : ends) {
        btVector3 lo, hi;
        shape.getAabb(*pose, lo, hi);
        for (int axis = 0; axis < 3; ++axis)
            if (lo[axis] < proxy->m_aabbMin[axis] || hi[axis] > proxy->m_aabbMax[axis])
                return false;
    }
    return true;
}

// Sweeps `b` against what the broadphase paired it with, when its bounds hold the whole
// travel: nothing else can lie along it, so Bullet's trees need no search. Of those, only what
// the broadphase files within the travel's box is tested, as its own search would.
void SweepNearby(const Body::Impl& b, const btConvexShape& swept, SweepCallback& sweep) {
    const btTransform& to = b.rigid->getWorldTransform();
    btVector3 lo, hi, endLo, endHi;
    swept.getAabb(b.before, lo, hi);
    swept.getAabb(to, endLo, endHi);
    lo.setMin(endLo);
    hi.setMax(endHi);
    for (btCollisionObject* o : b.nearby) {
        if (sweep.m_closestHitFraction == 0.0f)
            return;
        const btDbvtVolume& filed =
            static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf->volume;
        if (TestAabbAgainstAabb2(lo, hi, filed.Mins(), filed.Maxs()) &&
            sweep.needsCollision(o->getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(&swept, b.before, to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), sweep, 0.0f);
    }
}

void Deliver(Object& receiver, const Ref<Object>& other, const Contact& contact,
             PhysicsEvent::Kind kind) {
    const Ref<Object> self(&receiver);
    for (size_t i = 0; i < receiver.components().size(); ++i) {
        if (!self || !other)
            return; // a handler destroyed one side
        Component* c = receiver.components()[i].get();
        if (!c->isActiveAndEnabled())
            continue;
        switch (kind) {
        case PhysicsEvent::kContact:
            c->onCollisionEnter(contact);
            break;
        case PhysicsEvent::kTriggerEnter:
            c->onTriggerEnter(contact);
            break;
        case PhysicsEvent::kTriggerExit:
            c->onTriggerExit(contact);
            break;
        }
    }
}

// Delivers one event to one side: the components of its shape's object, then of its body's.
void DeliverSide(const Ref<Shape>& own, const Ref<Object>& ownBody, const Ref<Shape>& other,
                 const Ref<Object>& otherBody, Vec3 ownVelocity, Vec3 otherVelocity,
                 std::vector<ContactPoint> points, PhysicsEvent::Kind kind) {
    if (!own || !other)
        return;
    Contact contact;
    contact.collider = &other->object();
    contact.object = otherBody ? otherBody.get() : contact.collider;
    contact.ownCollider = &own->object();
    contact.points = std::move(points);
    contact.relativeVelocity = otherVelocity - ownVelocity;
    const Ref<Object> otherSide(contact.collider);
    Object* shapeObject = contact.ownCollider;
    Object* bodyObject = ownBody.get();
    Deliver(*shapeObject, otherSide, contact, kind);
    if (bodyObject && bodyObject != shapeObject && ownBody && otherSide)
        Deliver(*bodyObject, otherSide, contact, kind);
}

} // namespace

void PhysicsWorld::step(float dt) {
    if (dt <= 0.0f)
        return;
    Impl& w = *impl_;
    w.prepareStep(dt);
    w.world.stepSimulation(dt, 0);
    w.collectTouching();
    w.sweepFastBodies();
    w.writeBack();
    w.deliver(w.collectEvents());
}

void PhysicsWorld::Impl::prepareStep(float dt) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        PrefetchAhead(shapes, i, [](const Shape::Impl& ahead) { Prefetch(ahead.object); });
        Shape::Impl& s = *shapes[i];
        const Object& o = *s.object;
        if (!s.joined || s.poseVersion == o.poseVersion())
            continue;
        s.poseVersion = o.poseVersion();
        // A shape on its body's own object keeps that body whatever moves; one further down
        // may have been moved under another body.
        Body::Impl* body = s.body && &s.body->body->object() == &o ? s.body : nearestBody(o);
        if (body != s.body || s.builtScale != WorldScale(o)) {
            // Moved under another body, or rescaled: it joins again with a new volume.
            detach(s);
            s.collision.reset();
            attach(s, body);
        } else if (s.own) {
            s.own->setWorldTransform(shapeTransform(s));
            world.updateSingleAabb(s.own.get());
        } else if (s.body) {
            // A child moved on its body: the compound takes the new arrangement.
            const Object& bo = s.body->body->object();
            const btTransform placed = shapeTransform(s);
            const btTransform local = ToBt(bo.position(), bo.rotation()).inverseTimes(placed);
            if (!NearlyEqual(local, s.local, placed.getOrigin().length()))
                rebuildBody(*s.body);
        }
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        PrefetchAhead(bodies, i, [](const Body::Impl& ahead) {
            Prefetch(ahead.body);
            Prefetch(ahead.object);
            Prefetch(ahead.rigid.get());
        });
        Body::Impl& b = *bodies[i];
        if (!b.joined)
            continue;
        applySettings(b);
        if (b.poseVersion != b.object->poseVersion())
            teleport(b);
        if (b.dynamic() && b.pendingAngularAcceleration != Vec3(0.0f)) {
            b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() +
                                        ToBt(b.pendingAngularAcceleration * dt));
            b.rigid->activate(true);
        }
        b.pendingAngularAcceleration = Vec3(0.0f);
        if (b.dynamic()) { // only what physics moves is swept and tells its impact velocity
            b.before = b.rigid->getWorldTransform();
            b.velocityBefore = FromBt(b.rigid->getLinearVelocity());
            b.continuous = b.body->continuous; // so that the sweep reads this record only
        }
    }
}

PhysicsPair& PhysicsWorld::Impl::touch(Shape::Impl& a, Shape::Impl& b) {
    const PhysicsPairKey key = PairKeyOf(a, b);
    auto [it, made] = pairs.try_emplace(key);
    PhysicsPair& pair = it->second;
    if (made) {
        const bool aFirst = a.order < b.order;
        pair.first = aFirst ? &a : &b;
        pair.second = aFirst ? &b : &a;
        pair.trigger = a.shape->isTrigger || b.shape->isTrigger;
        pair.born = stepCount;
        fresh.push_back(key);
    }
    pair.seen = stepCount;
    return pair;
}

bool PhysicsWorld::Impl::touchingNow(const Shape::Impl& a, const Shape::Impl& b) const {
    const auto it = pairs.find(PairKeyOf(a, b));
    return it != pairs.end() && it->second.seen == stepCount;
}

void PhysicsWorld::Impl::collectTouching() {
    ++stepCount;
    fresh.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0)
            continue;
        // Only compound bodies tell their touching child point by point.
        const bool perPoint = m->getBody0()->getCollisionShape()->isCompound() ||
                              m->getBody1()->getCollisionShape()->isCompound();
        for (int p = 0; p < (perPoint ? count : 1); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Shape::Impl* a = ShapeAt(m->getBody0(), pt.m_index0);
            Shape::Impl* b = ShapeAt(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b || (a->body && a->body == b->body) || ignored(*a, *b))
                continue;
            PhysicsPair& pair = touch(*a, *b);
            // Points matter only to the event of a pair that begins now.
            if (pair.born != stepCount || pair.trigger)
                continue;
            for (int q = perPoint ? p : 0; q < (perPoint ? p + 1 : count); ++q)
                pair.points.push_back(PointOf(m->getContactPoint(q), pair.first == a));
        }
    }
}

// A body paired with more than this many (in a crowd) is swept by a search of the broadphase's
// trees, which leaves the far ones out faster than testing each one's box.
constexpr size_t kFewNearby = 64;

void PhysicsWorld::Impl::markPairedBodies() {
    const btBroadphasePairArray& found = world.getPairCache()->getOverlappingPairArray();
    const auto note = [this](const btBroadphaseProxy* own, const btBroadphaseProxy* other) {
        const auto* o = static_cast<const btCollisionObject*>(own->m_clientObject);
        if (o->getUserIndex() != kRoleBody)
            return;
        auto* b = static_cast<Body::Impl*>(o->getUserPointer());
        if (b->pairedStep != stepCount) {
            b->pairedStep = stepCount;
            b->nearby.clear();
        }
        if (b->nearby.size() <= kFewNearby) // one more marks a crowd
            b->nearby.push_back(static_cast<btCollisionObject*>(other->m_clientObject));
    };
    for (int i = 0; i < found.size(); ++i) {
        note(found[i].m_pProxy0, found[i].m_pProxy1);
        note(found[i].m_pProxy1, found[i].m_pProxy0);
    }
}

void PhysicsWorld::Impl::sweepFastBodies() {
    bool marked = false;
    forEachDynamicBody([&](Body::Impl& b) {
        if (b.solids.empty() || !b.rigid->isActive())
            return;
        const btVector3 from = b.before.getOrigin();
        const btVector3 travel = b.rigid->getWorldTransform().getOrigin() - from;
        const float distance = travel.length();
        if (distance < 1e-6f || !(b.continuous || distance > 0.5f * b.sweepSize))
            return;
        const btCollisionShape* shape = b.rigid->getCollisionShape();
        const btSphereShape probe(0.5f * b.sweepSize);
        const btConvexShape& swept =
            shape->isConvex() ? *static_cast<const btConvexShape*>(shape) : probe;
        if (!marked) {
            markPairedBodies();
            marked = true;
        }
        SweepCallback sweep(*this, b);
        const bool paired = b.pairedStep == stepCount;
        if (!BoundsCoverTravel(b, swept) || (paired && b.nearby.size() > kFewNearby))
            world.convexSweepTest(&swept, b.before, b.rigid->getWorldTransform(), sweep);
        else if (paired)
            SweepNearby(b, swept, sweep);
        if (!sweep.hit)
            return;
        Shape::Impl& mover = *b.solids.front();
        PhysicsPair& pair = touch(mover, *sweep.hit);
        pair.grace = kSweepGrace;
        // The hit normal points from the surface towards the mover.
        const Vec3 normal = FromBt(sweep.m_hitNormalWorld) * (pair.first == &mover ? 1.0f : -1.0f);
        pair.points.push_back({FromBt(sweep.m_hitPointWorld), normal});
        // Stop at the surface, so the next step's contact pushes back as a collision would.
        const float back = std::min(sweep.m_closestHitFraction, kSweepBackOff / distance);
        btTransform stopped = b.rigid->getWorldTransform();
        stopped.setOrigin(from + travel * (sweep.m_closestHitFraction - back));
        b.rigid->setWorldTransform(stopped);
        b.rigid->setInterpolationWorldTransform(stopped);
        world.updateSingleAabb(b.rigid.get());
    });
}

void PhysicsWorld::Impl::writeBack() {
    forEachDynamicBody([&](Body::Impl& b) {
        if (!b.rigid->isActive())
            return;
        const btTransform& pose = b.rigid->getWorldTransform();
        Object& o = *b.object;
        o.writeBackPose(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.poseVersion = o.poseVersion();
        for (Shape::Impl* t : b.triggers)
            if (t->own) {
                t->own->setWorldTransform(shapeTransform(*t));
                world.updateSingleAabb(t->own.get());
            }
    });
}

std::vector<PhysicsEvent> PhysicsWorld::Impl::collectEvents() {
    std::vector<PhysicsEvent> events;
    auto record = [&](PhysicsEvent::Kind kind, PhysicsPair& pair) {
        PhysicsEvent e;
        e.kind = kind;
        e.first = Ref<Shape>(pair.first->shape);
        e.second = Ref<Shape>(pair.second->shape);
        e.firstBody =
            pair.first->body ? Ref<Object>(&pair.first->body->body->object()) : Ref<Object>();
        e.secondBody =
            pair.second->body ? Ref<Object>(&pair.second->body->body->object()) : Ref<Object>();
        e.firstVelocity = ImpactVelocity(pair.first->body);
        e.secondVelocity = ImpactVelocity(pair.second->body);
        e.points = std::move(pair.points);
        pair.points.clear();
        events.push_back(std::move(e));
    };
    std::sort(fresh.begin(), fresh.end());
    for (const PhysicsPairKey& key : fresh) {
        PhysicsPair& pair = pairs[key];
        record(pair.trigger ? PhysicsEvent::kTriggerEnter : PhysicsEvent::kContact, pair);
    }
    // Pairs not touching any more: triggers are left; swept pairs wait out their grace.
    std::vector<PhysicsPairKey> left;
    for (auto it = pairs.begin(); it != pairs.end();) {
        PhysicsPair& pair = it->second;
        if (pair.seen != stepCount && pair.grace > 0)
            --pair.grace;
        else if (pair.seen != stepCount && !pair.trigger) {
            it = pairs.erase(it);
            continue;
        } else if (pair.seen != stepCount)
            left.push_back(it->first);
        ++it;
    }
    std::sort(left.begin(), left.end());
    for (const PhysicsPairKey& key : left) {
        record(PhysicsEvent::kTriggerExit, pairs[key]);
        pairs.erase(key);
    }
    return events;
}

void PhysicsWorld::Impl::deliver(const std::vector<PhysicsEvent>& events) const {
    // Contacts first, then trigger entries, then trigger exits; pairs in join order.
    for (const PhysicsEvent::Kind kind :
         {PhysicsEvent::kContact, PhysicsEvent::kTriggerEnter, PhysicsEvent::kTriggerExit}) {
        for (const PhysicsEvent& e : events) {
            if (e.kind != kind)
                continue;
            DeliverSide(e.first, e.firstBody, e.second, e.secondBody, e.firstVelocity,
                        e.secondVelocity, e.points, kind);
            std::vector<ContactPoint> flipped = e.points;
            for (ContactPoint& p : flipped)
                p.normal = -p.normal;
            DeliverSide(e.second, e.secondBody, e.first, e.firstBody, e.secondVelocity,
                        e.firstVelocity, std::move(flipped), kind);
        }
    }
}

} // namespace ts
