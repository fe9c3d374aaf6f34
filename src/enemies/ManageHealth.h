#pragma once
// A small vessel's health: lowered directly by the player's projectiles that touch it,
// recognised by name (a mini-rocket takes 20, a bullet 15); at 0 or below it explodes, loses
// its mover, turret and gun, and sinks until it is removed below y = -10.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <vector>

class ManageHealth : public ts::Component {
public:
    // --- configuration ---
    int vesselKind = 0;                               // 0: health 20, 1: health 10, others 0
    ts::Template explosionTemplate;                   // spawned at each point on death
    std::vector<ts::Ref<ts::Object>> explosionPoints; // where the death explosions appear

    // --- state ---
    float health = 0.0f;  // points
    bool sinking = false; // the sinking motion runs

    // --- operations ---
    // The death: attached explosions for 3 s, sinking, the mover, turret and gun removed.
    void Dead();

    // --- moments ---
    // Sets the health of the vessel's kind.
    void start() override;
    // A projectile tagged "Bullet" takes the health its name deals.
    void onCollisionEnter(const ts::Contact& contact) override;
    // Sinks while sinking.
    void update() override;

private:
    static constexpr float kExplosionLifetime = 3.0f; // seconds
};
