// The physics world: Bullet's dynamics world, the records of bodies and shapes, membership of
// shapes in bodies, and ignored pairs. The step is in PhysicsStep.cpp, queries in
// PhysicsQueries.cpp.
#include "physics/Physics.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace ts {

namespace {

// Children of compound bodies are paired one by one below the broadphase: ignored pairs and
// the layer matrix stop them there too. Stateless: the shapes' records know their world.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* sa = static_cast<const Shape::Impl*>(a->getUserPointer());
    const auto* sb = static_cast<const Shape::Impl*>(b->getUserPointer());
    return !sa || !sb || sa->world->shapesMayTouch(*sa, *sb);
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    const size_t slot = item->slot;
    if (slot >= list.size() || list[slot].get() != item)
        return;
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

} // namespace

Vec3 WorldScale(const Object& object) {
    Vec3 scale = object.localScale();
    for (const Object* p = object.parent(); p; p = p->parent())
        scale *= p->localScale();
    return scale;
}

Shape::Impl* ShapeAt(const btCollisionObject* object, int index) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (index < 0 || index >= compound->getNumChildShapes())
            return nullptr;
        shape = compound->getChildShape(index);
    }
    return shape ? static_cast<Shape::Impl*>(shape->getUserPointer()) : nullptr;
}

PhysicsPairKey PairKeyOf(const Shape::Impl& a, const Shape::Impl& b) {
    return a.order < b.order ? PhysicsPairKey{a.order, b.order} : PhysicsPairKey{b.order, a.order};
}

bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (oa->getUserIndex() == kRoleNone || ob->getUserIndex() == kRoleNone)
        return true;
    const PhysicsWorld::Impl* world =
        oa->getUserIndex() == kRoleShape
            ? static_cast<const Shape::Impl*>(oa->getUserPointer())->world
            : static_cast<const Body::Impl*>(oa->getUserPointer())->world;
    return world->mayPair(*oa, *ob);
}

// --- Bullet's world ---

namespace {

// A moving body's broadphase bounds reach this many steps along its travel when renewed.
constexpr btScalar kBoundsAheadSteps = 8;
// Units: a body that would travel farther in those steps keeps bounds of where it is.
constexpr btScalar kLongestReservation = 60;

// Takes `body` out of `list` in constant time when `slot` (read and written through the
// accessors) holds its index there; any body moved into its place takes the slot.
template <class GetSlot, class SetSlot>
void SwapRemoveSlot(btAlignedObjectArray<btRigidBody*>& list, btRigidBody* body, GetSlot get,
                    SetSlot set) {
    const int slot = get(body);
    const int last = list.size() - 1;
    if (slot >= 0 && slot <= last && list[slot] == body) {
        list.swap(slot, last);
        list.pop_back();
        if (slot < last)
            set(list[slot], slot);
    }
    set(body, -1);
}

int NonStaticSlot(const btRigidBody* b) {
    return b->getUserIndex2();
}
void SetNonStaticSlot(btRigidBody* b, int slot) {
    b->setUserIndex2(slot);
}
int KinematicSlot(const btRigidBody* b) {
    return b->getUserIndex3();
}
void SetKinematicSlot(btRigidBody* b, int slot) {
    b->setUserIndex3(slot);
}

} // namespace

void PhysicsDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (object->getBroadphaseHandle())
        updateSingleAabb(object);
}

void PhysicsDynamicsWorld::addRigidBody(btRigidBody* body) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body);
    SetNonStaticSlot(body, m_nonStaticRigidBodies.size() > before ? before : -1);
    kinematicChanged(body); // unless it is waiting already
}

void PhysicsDynamicsWorld::prepare(btRigidBody* body) {
    SetNonStaticSlot(body, -1);
    SetKinematicSlot(body, -1);
}

void PhysicsDynamicsWorld::kinematicChanged(btRigidBody* body) {
    if (body->isKinematicObject() && KinematicSlot(body) < 0) {
        SetKinematicSlot(body, kinematic_.size());
        kinematic_.push_back(body);
    }
}

void PhysicsDynamicsWorld::removeRigidBody(btRigidBody* body) {
    if (!body->isInWorld())
        return;
    SwapRemoveSlot(m_nonStaticRigidBodies, body, NonStaticSlot, SetNonStaticSlot);
    btCollisionWorld::removeCollisionObject(body);
}

void PhysicsDynamicsWorld::forget(btRigidBody* body) {
    SwapRemoveSlot(kinematic_, body, KinematicSlot, SetKinematicSlot);
}

void PhysicsDynamicsWorld::updateAabbs() {
    const btScalar ahead = getDispatchInfo().m_timeStep * kBoundsAheadSteps;
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        btBroadphaseProxy* proxy = body->getBroadphaseHandle();
        if (!body->isActive() || body->isStaticOrKinematicObject() || !proxy)
            continue;
        // Where the body is and was this step, with the contact margin, as Bullet bounds it.
        btVector3 lo, hi, lo2, hi2;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
        body->getCollisionShape()->getAabb(body->getInterpolationWorldTransform(), lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
        lo -= threshold;
        hi += threshold;
        // Still within the bounds it has: the broadphase has nothing to re-file.
        if (proxy->m_aabbMin.x() <= lo.x() && proxy->m_aabbMin.y() <= lo.y() &&
            proxy->m_aabbMin.z() <= lo.z() && hi.x() <= proxy->m_aabbMax.x() &&
            hi.y() <= proxy->m_aabbMax.y() && hi.z() <= proxy->m_aabbMax.z())
            continue;
        // Out of them: new bounds reach over the next few steps of its travel, so a shot is
        // re-filed once every few steps instead of every step.
        const btVector3 travel = body->getLinearVelocity() * ahead;
        if (travel.length2() < kLongestReservation * kLongestReservation) {
            lo.setMin(lo + travel);
            hi.setMax(hi + travel);
        }
        if ((hi - lo).length2() < btScalar(1e12))
            m_broadphasePairCache->setAabb(proxy, lo, hi, m_dispatcher1);
        else
            updateSingleAabb(body); // reports the runaway body as Bullet does
    }
}

void PhysicsDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // A body that stood still gets the velocities it would get at every later step, so it
    // waits until it changes again; one that moved stays for the next step.
    int kept = 0;
    for (int i = 0; i < kinematic_.size(); ++i) {
        btRigidBody* body = kinematic_[i];
        const bool moved = !(body->getInterpolationWorldTransform() == body->getWorldTransform());
        if (body->getActivationState() != ISLAND_SLEEPING)
            body->saveKinematicState(timeStep);
        SetKinematicSlot(body, moved ? kept : -1);
        if (moved)
            kinematic_[kept++] = body;
    }
    kinematic_.resize(kept);
}

// --- the world ---

PhysicsWorld::Impl::Impl(Scene& s) : scene(s) {
    world.setGravity(ToBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Pairs are looked for once a step, the tree of moving leaves against itself and against the
    // tree of still ones, rather than one search from the root per moved leaf: thousands of
    // shots re-filed every step cost one walk of the trees instead of a search each.
    broadphase.m_deferedcollide = true;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    for (int a = 0; a < layer::kCount; ++a)
        for (int b = 0; b < layer::kCount; ++b)
            if (LayersCollideByDefault(a, b))
                layerMasks[a] |= 1u << b;
}

PhysicsWorld::Impl::~Impl() {
    // Components normally leave before the scene ends; anything left is taken out here.
    for (auto& b : bodies)
        if (b->rigid && b->rigid->isInWorld())
            world.removeRigidBody(b->rigid.get());
    for (auto& s : shapes)
        if (s->own && s->own->getBroadphaseHandle())
            world.removeCollisionObject(s->own.get());
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        impl_->applySettings(*b);
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= layer::kCount || b >= layer::kCount)
        return;
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        if (collide)
            impl_->layerMasks[x] |= 1u << y;
        else
            impl_->layerMasks[x] &= ~(1u << y);
    }
}

void PhysicsWorld::ignore(Shape& a, Shape& b, bool ignoredPair) {
    Shape::Impl* sa = a.impl();
    Shape::Impl* sb = b.impl();
    if (!sa || !sb || sa == sb || impl_->ignored(*sa, *sb) == ignoredPair)
        return;
    if (ignoredPair) {
        sa->ignoredWith.push_back(sb);
        sb->ignoredWith.push_back(sa);
    } else {
        std::erase(sa->ignoredWith, sb);
        std::erase(sb->ignoredWith, sa);
    }
    impl_->pairs.erase(PairKeyOf(*sa, *sb));
    // Pairs already made by the broadphase are made again under the new rule.
    for (Shape::Impl* s : {sa, sb}) {
        btCollisionObject* o = s->own ? s->own.get() : (s->body ? s->body->rigid.get() : nullptr);
        if (s->joined && o && o->getBroadphaseHandle()) {
            impl_->world.refreshBroadphaseProxy(o);
            impl_->world.updateSingleAabb(o);
        }
    }
}

// --- records ---

Shape::Impl* PhysicsWorld::Impl::createShape(Shape& shape) {
    auto record = std::make_unique<Shape::Impl>();
    record->world = this;
    record->shape = &shape;
    record->object = &shape.object();
    record->slot = shapes.size();
    shapes.push_back(std::move(record));
    return shapes.back().get();
}

void PhysicsWorld::Impl::destroyShape(Shape::Impl* s) {
    if (!s)
        return;
    leaveShape(*s);
    for (Shape::Impl* other : s->ignoredWith)
        std::erase(other->ignoredWith, s);
    SwapRemove(shapes, s);
}

Body::Impl* PhysicsWorld::Impl::createBody(Body& body) {
    auto record = std::make_unique<Body::Impl>();
    record->world = this;
    record->body = &body;
    record->object = &body.object();
    record->slot = bodies.size();
    record->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, record->compound.get());
    record->rigid = std::make_unique<btRigidBody>(info);
    record->rigid->setUserIndex(kRoleBody);
    world.prepare(record->rigid.get());
    record->rigid->setUserPointer(record.get());
    record->rigid->setFlags(record->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    record->rigid->setWorldTransform(ToBt(body.object().position(), body.object().rotation()));
    record->rigid->setInterpolationWorldTransform(record->rigid->getWorldTransform());
    record->poseVersion = body.object().poseVersion();
    bodies.push_back(std::move(record));
    return bodies.back().get();
}

void PhysicsWorld::Impl::destroyBody(Body::Impl* b) {
    if (!b)
        return;
    leaveBody(*b);
    world.forget(b->rigid.get());
    SwapRemove(bodies, b);
}

// --- membership ---

Body::Impl* PhysicsWorld::Impl::nearestBody(const Object& object, const Body::Impl* except) const {
    for (const Object* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* body = dynamic_cast<const Body*>(c.get());
            if (body && body->impl() && body->impl()->joined && body->impl() != except)
                return body->impl();
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::joinShape(Shape::Impl& s) {
    if (s.joined)
        return;
    s.joined = true;
    s.order = nextOrder++;
    s.poseVersion = s.shape->object().poseVersion();
    attach(s, nearestBody(s.shape->object()));
}

void PhysicsWorld::Impl::leaveShape(Shape::Impl& s) {
    if (!s.joined)
        return;
    detach(s);
    forgetPairs(s);
    s.joined = false;
}

void PhysicsWorld::Impl::joinBody(Body::Impl& b) {
    if (b.joined)
        return;
    b.joined = true;
    teleport(b);
    applyMass(b);
    placeInWorld(b);
    // Shapes already in the world below this body, down to the next body, join it.
    std::vector<const Object*> stack{&b.body->object()};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components())
            if (auto* shape = dynamic_cast<Shape*>(c.get()))
                if (Shape::Impl* s = shape->impl();
                    s && s->joined && s->body != &b && nearestBody(*o) == &b) {
                    detach(*s);
                    attach(*s, &b);
                }
        for (const Object* child : o->children())
            stack.push_back(child);
    }
}

void PhysicsWorld::Impl::leaveBody(Body::Impl& b) {
    if (!b.joined)
        return;
    b.joined = false;
    world.removeRigidBody(b.rigid.get()); // also when it was out of Bullet's world
    world.forget(b.rigid.get());
    // Its shapes go to the next body above, or stay as static shapes, unless they are dying.
    std::vector<Shape::Impl*> members = b.solids;
    members.insert(members.end(), b.triggers.begin(), b.triggers.end());
    for (Shape::Impl* s : members) {
        detach(*s);
        if (!s->shape->object().destroying())
            attach(*s, nearestBody(s->shape->object(), &b));
    }
}

void PhysicsWorld::Impl::rebuildShape(Shape::Impl& s) {
    const Vec3 scale = WorldScale(s.shape->object());
    const bool moving = s.body && s.body->dynamic() && !s.shape->isTrigger;
    s.collision = s.shape->buildCollisionShape(scale, moving);
    s.builtScale = scale;
    s.builtForMovingBody = moving;
    if (s.collision)
        s.collision->setUserPointer(&s);
}

void PhysicsWorld::Impl::attach(Shape::Impl& s, Body::Impl* body) {
    s.body = body;
    const bool moving = body && body->dynamic() && !s.shape->isTrigger;
    if (!s.collision || s.builtScale != WorldScale(s.shape->object()) ||
        s.builtForMovingBody != moving)
        rebuildShape(s);
    if (!s.collision)
        return;
    if (body && !s.shape->isTrigger) {
        body->solids.push_back(&s);
        rebuildBody(*body);
        return;
    }
    s.own = std::make_unique<btCollisionObject>();
    s.own->setCollisionShape(s.collision.get());
    s.own->setUserIndex(kRoleShape);
    s.own->setUserPointer(&s);
    s.own->setWorldTransform(shapeTransform(s));
    if (s.shape->isTrigger) {
        s.own->setCollisionFlags(s.own->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Always awake, so a sleeping body inside still counts as inside.
        s.own->setActivationState(DISABLE_DEACTIVATION);
    }
    if (body)
        body->triggers.push_back(&s);
    world.addCollisionObject(s.own.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::detach(Shape::Impl& s) {
    if (s.own) {
        world.removeCollisionObject(s.own.get());
        s.own.reset();
    }
    Body::Impl* body = s.body;
    s.body = nullptr;
    if (!body)
        return;
    std::erase(body->triggers, &s);
    if (std::erase(body->solids, &s) > 0)
        rebuildBody(*body);
}

void PhysicsWorld::Impl::rebuildBody(Body::Impl& b) {
    const bool inWorld = b.rigid->isInWorld();
    if (inWorld)
        world.removeRigidBody(b.rigid.get());
    const btTransform bodyPose = ToBt(b.body->object().position(), b.body->object().rotation());
    for (Shape::Impl* s : b.solids)
        s->local = bodyPose.inverseTimes(shapeTransform(*s));
    const bool single = b.solids.size() == 1 &&
                        &b.solids[0]->shape->object() == &b.body->object() &&
                        NearlyEqual(b.solids[0]->local, btTransform::getIdentity());
    // The old compound goes only once the body no longer points at it.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    if (single) {
        b.rigid->setCollisionShape(b.solids[0]->collision.get());
    } else {
        for (Shape::Impl* s : b.solids)
            compound->addChildShape(s->local, s->collision.get());
        b.rigid->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);
    btVector3 lo, hi;
    b.rigid->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    b.sweepSize = b.solids.empty() ? 0.0f : std::max(0.0f, extent[extent.minAxis()]);
    applyMass(b);
    placeInWorld(b);
}

void PhysicsWorld::Impl::placeInWorld(Body::Impl& b) {
    // A kinematic or static body without solid shapes touches nothing: Bullet need not know it.
    const bool wanted = b.joined && (!b.solids.empty() || b.dynamic());
    if (wanted && !b.rigid->isInWorld())
        world.addRigidBody(b.rigid.get());
    else if (!wanted && b.rigid->isInWorld())
        world.removeRigidBody(b.rigid.get());
}

// --- poses ---

btTransform PhysicsWorld::Impl::shapeTransform(const Shape::Impl& s) const {
    const Object& o = s.shape->object();
    const Vec3 scale = WorldScale(o);
    const Quat rotation = s.shape->followsRotation() ? o.rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 offset = s.shape->collisionOffset(scale);
    const Vec3 origin = s.shape->followsRotation()
                            ? o.transformPoint(s.shape->center) + rotation * offset
                            : o.position() + s.shape->center * scale + offset;
    return ToBt(origin, rotation);
}

void PhysicsWorld::Impl::teleport(Body::Impl& b) {
    const Object& o = *b.object;
    const btTransform pose = ToBt(o.position(), o.rotation());
    b.rigid->setWorldTransform(pose);
    if (!b.body->isKinematic)
        b.rigid->setInterpolationWorldTransform(pose);
    b.poseVersion = o.poseVersion();
    if (b.rigid->isInWorld()) {
        b.rigid->activate(true);
        world.updateSingleAabb(b.rigid.get());
    }
    if (b.joined)
        world.kinematicChanged(b.rigid.get());
    for (Shape::Impl* t : b.triggers)
        if (t->own)
            t->own->setWorldTransform(shapeTransform(*t));
}

void PhysicsWorld::Impl::applyMass(Body::Impl& b) {
    Body& body = *b.body;
    btRigidBody& rigid = *b.rigid;
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.isKinematic) {
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.mass <= 0.0f) {
        rigid.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rigid.setCollisionFlags(flags);
        btVector3 inertia(body.mass, body.mass, body.mass); // no shape: a unit sphere's worth
        if (!b.solids.empty())
            rigid.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        rigid.setMassProps(body.mass, inertia);
        if (rigid.getActivationState() == DISABLE_DEACTIVATION)
            rigid.forceActivationState(ACTIVE_TAG);
    }
    rigid.updateInertiaTensor();
    b.appliedMass = body.mass;
    b.appliedKinematic = body.isKinematic;
    b.appliedDrag = -1.0f; // damping and gravity follow the new mass
    applySettings(b);
}

void PhysicsWorld::Impl::applySettings(Body::Impl& b) {
    Body& body = *b.body;
    if (body.mass != b.appliedMass || body.isKinematic != b.appliedKinematic) {
        const bool inWorld = b.rigid->isInWorld();
        if (inWorld)
            world.removeRigidBody(b.rigid.get());
        for (Shape::Impl* s : b.solids)
            if (s->builtForMovingBody != b.dynamic())
                rebuildShape(*s);
        rebuildBody(b); // applies the mass again and puts it back in Bullet's world
        return;
    }
    if (body.drag != b.appliedDrag || body.angularDrag != b.appliedAngularDrag) {
        // Bullet scales speed by (1 - d)^t: d = 1 - exp(-drag) gives exp(-drag x t).
        auto damping = [](float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); };
        b.rigid->setDamping(damping(body.drag), damping(body.angularDrag));
        b.appliedDrag = body.drag;
        b.appliedAngularDrag = body.angularDrag;
    }
    const Vec3 wanted = body.useGravity && b.dynamic() ? gravity : Vec3(0.0f);
    if (wanted != b.appliedGravity) {
        b.rigid->setGravity(ToBt(wanted));
        b.appliedGravity = wanted;
    }
}

// --- pairs ---

bool PhysicsWorld::Impl::ignored(const Shape::Impl& a, const Shape::Impl& b) const {
    const auto& list = a.ignoredWith.size() <= b.ignoredWith.size() ? a.ignoredWith : b.ignoredWith;
    const Shape::Impl* other = &list == &a.ignoredWith ? &b : &a;
    return std::find(list.begin(), list.end(), other) != list.end();
}

bool PhysicsWorld::Impl::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= layer::kCount || b >= layer::kCount)
        return true;
    return (layerMasks[a] >> b) & 1u;
}

bool PhysicsWorld::Impl::shapesMayTouch(const Shape::Impl& a, const Shape::Impl& b) const {
    return layersCollide(a.object->layer(), b.object->layer()) && !ignored(a, b);
}

namespace {
struct PairSide {
    const Body::Impl* body = nullptr;
    const Shape::Impl* shape = nullptr; // the one shape of the object, when it has one
    bool trigger = false;
    bool dynamic = false;
    bool empty = false;
};

PairSide SideOf(const btCollisionObject& o) {
    if (o.getUserIndex() == kRoleShape) {
        const auto* s = static_cast<const Shape::Impl*>(o.getUserPointer());
        return {s->body, s, s->shape->isTrigger, false, false};
    }
    const auto* b = static_cast<const Body::Impl*>(o.getUserPointer());
    return {b, b->solids.size() == 1 ? b->solids[0] : nullptr, false, b->dynamic(),
            b->solids.empty()};
}
} // namespace

bool PhysicsWorld::Impl::mayPair(const btCollisionObject& a, const btCollisionObject& b) const {
    const PairSide sa = SideOf(a);
    const PairSide sb = SideOf(b);
    if ((sa.body && sa.body == sb.body) || sa.empty || sb.empty)
        return false;
    // Compound bodies are sorted out child by child (ChildPairAllowed).
    if (sa.shape && sb.shape && !shapesMayTouch(*sa.shape, *sb.shape))
        return false;
    // Triggers notice anything with a body; solid pairs need one side that moves by physics.
    if (sa.trigger || sb.trigger)
        return sa.body || sb.body;
    return sa.dynamic || sb.dynamic;
}

void PhysicsWorld::Impl::forgetPairs(const Shape::Impl& s) {
    std::erase_if(pairs, [&](const auto& entry) {
        return entry.first.first == s.order || entry.first.second == s.order;
    });
}

} // namespace ts
