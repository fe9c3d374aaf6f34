#pragma once
// Inside the physics layer: the Bullet objects behind PhysicsWorld, Body and Shape.
// Only the physics sources include this header; game code never sees Bullet.
//
// Bullet shares the game's frame and quaternions unchanged (see Math.h). Collision objects
// carry a role in their user index and their record in their user pointer; collision shapes
// carry their Shape::Impl in their user pointer.

#include "engine/Memory.h"
#include "physics/Body.h"
#include "physics/Physics.h"
#include "physics/Shape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ts {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// The product of the local scales from the scene root down to `object` (rotations ignored).
Vec3 WorldScale(const Object& object);

// True when two poses differ by less than a hundred-thousandth (units, quaternion dot). Poses
// worked out from world poses `reach` units from the origin carry float rounding in proportion
// to that distance, so their origins are compared to a hundred-thousandth of it.
inline bool NearlyEqual(const btTransform& a, const btTransform& b, float reach = 1.0f) {
    constexpr float kEpsilon = 1e-5f;
    const float tolerance = kEpsilon * std::max(1.0f, reach);
    return (a.getOrigin() - b.getOrigin()).length2() < tolerance * tolerance &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kEpsilon;
}

// What a Bullet collision object stands for (its user index).
enum PhysicsRole : int { kRoleNone = 0, kRoleBody = 1, kRoleShape = 2 };

struct Shape::Impl {
    // What a step's look for moved shapes reads comes first, within one cache line.
    // The component's object, kept here so that the look reads this record only.
    const Object* object = nullptr;
    uint32_t poseVersion = 0;
    bool joined = false;
    bool builtForMovingBody = false;
    Shape* shape = nullptr;                 // the component; it outlives this record
    Body::Impl* body = nullptr;             // the body it belongs to (triggers too)
    std::unique_ptr<btCollisionObject> own; // static shapes and triggers: their own object
    Vec3 builtScale{0.0f};
    PhysicsWorld::Impl* world = nullptr;
    size_t slot = 0;    // index in the world's shape list
    uint64_t order = 0; // join serial: the stable order of queries and events
    std::unique_ptr<btCollisionShape> collision;
    btTransform local = btTransform::getIdentity(); // pose in its body's frame
    std::vector<Impl*> ignoredWith;                 // shapes it never touches
};

struct Body::Impl {
    // What every step reads of every body comes first, within one cache line.
    Body* body = nullptr;     // the component; it outlives this record
    Object* object = nullptr; // the component's object, as for shapes
    std::unique_ptr<btRigidBody> rigid;
    uint32_t poseVersion = 0;
    bool joined = false;
    bool continuous = false; // the component's, as at the start of the step
    // The configuration as last applied to Bullet.
    bool appliedKinematic = false;
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    Vec3 appliedGravity{0.0f}; // a new Bullet body starts without gravity
    // What a step reads of the moving bodies.
    Vec3 pendingAngularAcceleration{0.0f}; // radians per second squared, for the next step
    Vec3 velocityBefore{0.0f};
    float sweepSize = 0.0f;           // smallest extent of the volume, units
    std::vector<Shape::Impl*> solids; // in join order
    uint64_t pairedStep = 0;          // the last step the broadphase paired it with anything
    btTransform before = btTransform::getIdentity(); // pose at the start of the step
    // What the broadphase paired it with in pairedStep: all a sweep within its bounds can meet.
    std::vector<btCollisionObject*> nearby;
    std::vector<Shape::Impl*> triggers; // ride along as their own objects
    PhysicsWorld::Impl* world = nullptr;
    size_t slot = 0;
    std::unique_ptr<btCompoundShape> compound; // several shapes, or one off the origin

    bool dynamic() const { return !body->isKinematic && body->mass > 0.0f; }
};

// A touching pair, keyed by the join serials of its two shapes (lower first).
struct PhysicsPairKey {
    uint64_t first = 0;
    uint64_t second = 0;
    friend bool operator==(const PhysicsPairKey&, const PhysicsPairKey&) = default;
    friend bool operator<(const PhysicsPairKey& a, const PhysicsPairKey& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};

struct PhysicsPairHash {
    size_t operator()(const PhysicsPairKey& k) const {
        return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};

// A pair of shapes touching (or inside a trigger), kept while both stay in the world.
struct PhysicsPair {
    Shape::Impl* first = nullptr; // the lower join serial
    Shape::Impl* second = nullptr;
    bool trigger = false;
    uint64_t born = 0; // the step that found it
    uint64_t seen = 0; // the last step that found it touching
    int grace = 0;     // steps a swept pair counts as touching while Bullet's contacts catch up
    std::vector<ContactPoint> points; // of the step that found it; normals from second to first
};

using PhysicsPairMap = std::unordered_map<PhysicsPairKey, PhysicsPair, PhysicsPairHash>;

// What a contact or trigger event will tell both sides, collected before any is delivered.
struct PhysicsEvent {
    enum Kind { kContact, kTriggerEnter, kTriggerExit } kind = kContact;
    Ref<Shape> first, second;
    Ref<Object> firstBody, secondBody; // the objects of their bodies (empty: none)
    Vec3 firstVelocity{0.0f}, secondVelocity{0.0f};
    std::vector<ContactPoint> points; // normals from `second` towards `first`
};

// Bullet's dynamics world with its per-step walks kept to the bodies that can change by
// themselves, so that a step costs in proportion to what moves rather than to everything in
// the world (see docs/architecture.md, "Physics", cost of a step):
// - bounds are renewed for awake dynamic bodies only; everything else is moved by the
//   physics layer alone, which renews its bounds at the move;
// - kinematic bodies (static to Bullet: their mass is 0) derive their velocities from their
//   moves only when they moved or were given a velocity, and once more the step after a move
//   (when they stand still again), not in a walk over every object;
// - a body leaves either list in constant time (its slots are its second and third user
//   indices).
class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Readies a new body for the lists (its slots empty); before it is first added.
    void prepare(btRigidBody* body);
    // Bounds with the contact margin from the start, as every later renewal gives them.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void removeRigidBody(btRigidBody* body) override;
    // Renews the bounds of the awake dynamic bodies that left theirs, reaching a few steps
    // ahead along their travel.
    void updateAabbs() override;
    // A kinematic body was moved or given a velocity: it works out its velocity at the next
    // step, also when it is not in this world (it has no solid shapes). Other bodies are left
    // alone.
    void kinematicChanged(btRigidBody* body);
    // The body left the physics world or is going: it works out nothing more.
    void forget(btRigidBody* body);

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    btAlignedObjectArray<btRigidBody*> kinematic_; // to work out their velocities next step
};

// Decides which collision objects Bullet's broadphase may pair.
struct PhysicsPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
    explicit Impl(Scene& scene);
    ~Impl();

    // --- records ---
    Shape::Impl* createShape(Shape& shape);
    void destroyShape(Shape::Impl* shape);
    Body::Impl* createBody(Body& body);
    void destroyBody(Body::Impl* body);

    // --- membership ---
    void joinShape(Shape::Impl& s);
    void leaveShape(Shape::Impl& s);
    void joinBody(Body::Impl& b);
    void leaveBody(Body::Impl& b);
    void attach(Shape::Impl& s, Body::Impl* body);
    void detach(Shape::Impl& s);
    void rebuildBody(Body::Impl& b);
    // Puts a joined body into Bullet's world, or takes it out, by whether Bullet needs it: a
    // dynamic body, or one with solid shapes.
    void placeInWorld(Body::Impl& b);
    void rebuildShape(Shape::Impl& s);
    Body::Impl* nearestBody(const Object& object, const Body::Impl* except = nullptr) const;

    // --- poses ---
    btTransform shapeTransform(const Shape::Impl& s) const;
    void teleport(Body::Impl& b);
    void applySettings(Body::Impl& b);
    void applyMass(Body::Impl& b);

    // --- pairs ---
    bool ignored(const Shape::Impl& a, const Shape::Impl& b) const;
    // Ignored pairs and the layer matrix: whether two shapes may touch at all.
    bool shapesMayTouch(const Shape::Impl& a, const Shape::Impl& b) const;
    bool layersCollide(int a, int b) const;
    bool mayPair(const btCollisionObject& a, const btCollisionObject& b) const;
    void forgetPairs(const Shape::Impl& s);

    // --- the step (Physics.cpp, PhysicsStep.cpp) ---
    void prepareStep(float dt);
    void collectTouching();
    // The pair's record, made (and counted as new) if it was not touching; marked seen now.
    PhysicsPair& touch(Shape::Impl& a, Shape::Impl& b);
    bool touchingNow(const Shape::Impl& a, const Shape::Impl& b) const;
    void sweepFastBodies();
    // Marks every body the broadphase pairs with anything this step, noting what with.
    void markPairedBodies();
    void writeBack();
    // Calls `visit(Body::Impl&)` for each dynamic body in the world (Bullet's own list of them).
    template <class Visit>
    void forEachDynamicBody(Visit visit) {
        const btAlignedObjectArray<btRigidBody*>& list = world.getNonStaticRigidBodies();
        for (int i = 0; i < list.size(); ++i) {
            PrefetchAhead(list, i,
                          [](const btRigidBody& ahead) { Prefetch(ahead.getUserPointer()); });
            visit(*static_cast<Body::Impl*>(list[i]->getUserPointer()));
        }
    }
    std::vector<PhysicsEvent> collectEvents();
    void deliver(const std::vector<PhysicsEvent>& events) const;

    Scene& scene;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PhysicsDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PhysicsPairFilter filter;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::unique_ptr<Shape::Impl>> shapes;
    std::vector<std::unique_ptr<Body::Impl>> bodies;
    uint64_t nextOrder = 1;
    PhysicsPairMap pairs;
    std::vector<PhysicsPairKey> fresh; // pairs found this step
    uint64_t stepCount = 0;
    uint32_t layerMasks[layer::kCount] = {}; // bit b of entry a: layers a and b touch
};

// The shape of a collision object at a child `index` (compound bodies), or nullptr.
Shape::Impl* ShapeAt(const btCollisionObject* object, int index);
// The key of a pair, lower serial first.
PhysicsPairKey PairKeyOf(const Shape::Impl& a, const Shape::Impl& b);

} // namespace ts
