#pragma once
// An enemy machine gun: fires bursts at the player's helicopter while it is within range and
// in sight, alternating firing phases (a shot every fireInterval) with holding phases. Shots
// start at the gun, aimed 2 units above the player with a random spread, and fly by their own
// mover.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class ShootBullet : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player;  // the helicopter; the object "Player" when not set
    ts::Template bulletTemplate; // spawned per shot
    float spread = 3.0f;         // units: radius of the random aim offset
    float fireInterval = 0.2f;   // seconds between shots, at least
    float burstTime = 1.0f;      // seconds of a firing phase
    float pauseTime = 2.0f;      // seconds of a holding phase
    int rangeKind = 0;           // 0: range 200, 1: range 150, others: never engages

    // --- state ---
    float range = 0.0f;        // units, from the range kind when the gun starts
    float pauseStart = 0.0f;   // game time the holding phase began, seconds
    float burstStart = 0.0f;   // game time the firing phase began, seconds
    float lastShotTime = 0.0f; // game time of the last shot, seconds
    bool holdFire = false;     // in a holding phase

    // --- moments ---
    // Finds the player and sets the range.
    void start() override;
    // Phases and shots while the player is in range and in sight.
    void update() override;

private:
    static constexpr float kAimHeight = 2.0f; // units above the player's reference point

    void switchPhase(double now);
    void fire(const ts::Object& target);
};
