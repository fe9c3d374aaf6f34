/*
 * Turns a projectile's contact, fuse or water entry into a single detonation. onCollisionEnter and
 * update choose one of three endings, Active, ActiveE or WaterActive, and each must first pass
 * goOff, which admits the first caller and turns later ones away. Contact damage goes through
 * NormalDamage and area damage through ExplosionDamage and blastHit; both pick the receiving
 * component with RouteOf. Removal waits for the end of the frame, so further contacts can still
 * arrive, and wentOff_ keeps them from dealing damage again.
 */
#include "combat/Damage.h"

#include "combat/DamageControl.h"
#include "combat/DamageManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/Body.h"
#include "physics/Physics.h"
#include "physics/Shape.h"

#include <array>
#include <string_view>

TS_COMPONENT(Damage) {
    DamageBase::DescribeBase(t);
    t.field("explosive", &Damage::explosive);
    t.field("explosionRadius", &Damage::explosionRadius);
    t.field("explosionForce", &Damage::explosionForce);
    t.field("detonateOnContact", &Damage::detonateOnContact);
    t.field("fuseTime", &Damage::fuseTime);
    t.field("randomFuse", &Damage::randomFuse);
    t.field("startTime", &Damage::startTime);
    t.operation("Active", &Damage::Active);
    t.operation("ActiveE", &Damage::ActiveE);
    t.operation("WaterActive", &Damage::WaterActive);
    t.operation("ExplosionDamage", &Damage::ExplosionDamage);
}

// Compares whole, case-sensitive names, so "f16a_off" needs its own entry beside "f16a", and a
// collider named "Drone2" falls through to Relay.
Damage::Route Damage::RouteOf(const std::string& colliderName) {
    static constexpr std::array<std::string_view, 2> kShips{"Destroyer", "PatrolBoat"};
    static constexpr std::array<std::string_view, 5> kAircraft{"f16a", "HelicopterEnemy", "Drone",
                                                               "f16a_off", "f16a_carrier"};
    for (std::string_view name : kShips)
        if (colliderName == name)
            return Route::Ship;
    for (std::string_view name : kAircraft)
        if (colliderName == name)
            return Route::Aircraft;
    return Route::Relay;
}

// --- moments ---

void Damage::start() {
    startTime = static_cast<float>(engine().time().time);
    if (randomFuse)
        fuseTime = engine().random().range(fuseTime * 0.5f, fuseTime);
    ignoreOwner();
}

// Keeps a shot that starts inside or close to its shooter from detonating on it; without an owner
// or either shape nothing is ignored.
void Damage::ignoreOwner() {
    ts::Object* shooter = owner.get();
    if (!shooter)
        return;
    ts::Shape* shooterShape = shooter->getComponent<ts::Shape>();
    ts::Shape* ownShape = object().getComponent<ts::Shape>();
    if (shooterShape && ownShape)
        scene().physics().ignore(*shooterShape, *ownShape);
}

void Damage::update() {
    // The earliest removal wins, so this counts from the first frame.
    scene().destroy(&object(), kMaxLifetime);
    // With startTime 10 and fuseTime 2 this goes off in the first frame at or after 12. A fuse
    // longer than kMaxLifetime does not get that far, as the object is removed first, without an
    // effect.
    if (fuseTime > 0.0f && engine().time().time >= startTime + fuseTime)
        ActiveE();
}

void Damage::onCollisionEnter(const ts::Contact& contact) {
    ts::Object* other = contact.object;
    if (!detonateOnContact || wentOff_ || !other)
        return;
    if (other->tag() == "water") {
        WaterActive();
        return;
    }
    // Projectiles that share a tag touch without going off, so shots of one kind do not set each
    // other off.
    if (other->tag() == "Particle" || other->tag() == object().tag())
        return;
    const bool player = other->tag() == "Player";
    // An explosive shot skips contact damage because the blast in Active normally reaches the
    // touched collider too, and both together would count it twice. The player gets neither, since
    // ActiveE has no area damage.
    if (!explosive && !player)
        NormalDamage(contact);
    if (player)
        ActiveE();
    else
        Active();
}

// --- going off ---

bool Damage::goOff(const ts::Template& effect) {
    if (wentOff_)
        return false;
    // Set before anything spawns or takes damage, so a nested call during the effect or the blast
    // is refused. An empty effect still counts as going off.
    wentOff_ = true;
    if (!effect.empty())
        if (ts::Object* copy = scene().spawn(effect, object().position(), object().rotation()))
            scene().destroy(copy, effectLifetime);
    return true;
}

void Damage::Active() {
    if (!goOff(effectTemplate))
        return;
    if (explosive)
        ExplosionDamage();
    scene().destroy(&object());
}

void Damage::ActiveE() {
    if (!goOff(effectTemplate))
        return;
    scene().destroy(&object());
}

void Damage::WaterActive() {
    if (!goOff(waterEffectTemplate))
        return;
    if (explosive)
        ExplosionDamage();
    scene().destroy(&object());
}

// --- routing ---

void Damage::NormalDamage(const ts::Contact& contact) {
    if (!contact.collider || !contact.object)
        return;
    switch (RouteOf(contact.collider->name())) {
    case Route::Ship: {
        ts::Object* ship = contact.collider->parent();
        if (!ship) {
            ts::Log::Error("Damage: collider '" + contact.collider->path() +
                           "' has no parent ship; the hit is not processed");
            return;
        }
        if (DamageControl* relay = ship->getComponent<DamageControl>())
            relay->ApplyDamage(damage);
        return;
    }
    // The name came from the collider, but the pool is sought on contact.object, which can be a
    // different object.
    case Route::Aircraft:
        if (DamageManager* pool = contact.object->getComponent<DamageManager>())
            pool->ApplyDamage(damage, &object());
        return;
    case Route::Relay:
        if (DamageControl* relay = contact.object->getComponent<DamageControl>())
            relay->ApplyDamage(damage);
        return;
    }
}

// Deals full damage per shape, with no falloff by distance: at damage 10, a ship with three
// colliders named "Destroyer" in range is dealt 30 in three hits and pushed three times.
void Damage::ExplosionDamage() {
    // Hits may spawn and destroy objects; hold the shapes by reference while routing.
    std::vector<ts::Ref<ts::Shape>> shapes;
    for (ts::Shape* shape : scene().physics().overlapSphere(object().position(), explosionRadius))
        shapes.emplace_back(shape);
    for (const ts::Ref<ts::Shape>& shape : shapes)
        if (shape)
            blastHit(shape->object());
}

void Damage::blastHit(ts::Object& collider) {
    switch (RouteOf(collider.name())) {
    case Route::Ship: {
        ts::Object* ship = collider.parent();
        if (!ship) {
            ts::Log::Error("Damage: collider '" + collider.path() +
                           "' has no parent ship; the blast hit is not processed");
            return;
        }
        if (DamageControl* relay = ship->getComponent<DamageControl>())
            relay->ApplyDamage(damage);
        push(ship);
        return;
    }
    // Unlike for a contact hit, the pool must sit on the collider's own object, and aircraft get
    // no push.
    case Route::Aircraft:
        if (DamageManager* pool = collider.getComponent<DamageManager>())
            pool->ApplyDamage(damage, &object());
        return;
    case Route::Relay:
        if (DamageControl* relay = collider.getComponent<DamageControl>())
            relay->ApplyDamage(damage);
        push(&collider);
        return;
    }
}

void Damage::push(ts::Object* bodyObject) const {
    ts::Body* body = bodyObject ? bodyObject->getComponent<ts::Body>() : nullptr;
    if (body && !body->isKinematic)
        body->addExplosionForce(explosionForce, object().position(), explosionRadius,
                                kBlastUpwards);
}
