#pragma once
// The hit of a projectile: on contact, at its fuse or when its mover's life is nearly over it
// goes off once, spawns its effect, hands its damage to what it touched (or, when explosive,
// to every collider in its blast), pushes bodies and removes the projectile.
//
// Damage is routed by the name of the touched collider's object, rows tried in order:
//   "Destroyer", "PatrolBoat"        the DamageControl of the collider object's parent
//   "f16a", "HelicopterEnemy", "Drone", "f16a_off", "f16a_carrier"
//                                    a DamageManager (of the object hit; in a blast, of the
//                                    collider's object)
//   any other name                   a DamageControl (same objects as the row above)
// Blasts push the parent's body on the first two rows and the collider object's body on the
// last one.

#include "combat/DamageBase.h"

namespace ts {
class Object;
}

class Damage : public DamageBase {
public:
    bool explosive = false;         // going off deals area damage instead of contact damage
    float explosionRadius = 20.0f;  // units; radius of the area damage and the blast push
    float explosionForce = 1000.0f; // strength of the blast push
    bool detonateOnContact = true;  // when false only the fuse and the lifetime end it
    float fuseTime = 0.0f;          // seconds after start to go off (no area damage); 0: none
    bool randomFuse = false;        // redraw fuseTime once at start in [fuseTime / 2, fuseTime]
    float startTime = 0.0f;         // game time (seconds) at which the projectile started

    // --- going off (each removes the projectile at the end of the frame; only once) ---
    // Impact effect, area damage when explosive.
    void Active();
    // Impact effect only: the fuse and the player's helicopter.
    void ActiveE();
    // Splash effect, area damage when explosive.
    void WaterActive();

    // --- routing ---
    // Hands `damage` to the one object touched, by the routing table.
    void NormalDamage(const ts::Contact& contact);
    // Hands `damage` to every collider within explosionRadius, one hit per collider, and
    // pushes bodies on the ship and other rows.
    void ExplosionDamage();

    // --- moments ---
    // Remembers the start time, draws the random fuse, stops the shooter and the shot touching.
    void start() override;
    // The 5 s cap from the first frame, then the fuse.
    void update() override;
    // Going off on water, on the player's helicopter or on anything else, by the rules above.
    void onCollisionEnter(const ts::Contact& contact) override;

private:
    static constexpr float kMaxLifetime = 5.0f;  // seconds from the first frame
    static constexpr float kBlastUpwards = 3.0f; // units the blast centre is lowered

    enum class Route { Ship, Aircraft, Relay };
    static Route RouteOf(const std::string& colliderName);

    void ignoreOwner();
    bool goOff(const ts::Template& effect);
    void blastHit(ts::Object& collider);
    void push(ts::Object* bodyObject) const;

    bool wentOff_ = false;
};
