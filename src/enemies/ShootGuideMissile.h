#pragma once
// A missile launcher switched by its carrier's pilot (the enemy helicopter): while `firing` is
// on it launches a copy of its missile template from the launch point at a fixed interval.
// It has no range or sight test of its own; the copy flies by its own mover.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class ShootGuideMissile : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> launchPoint; // the missile starts at its position and rotation
    ts::Template missileTemplate;    // spawned per launch
    float fireInterval = 3.0f;       // seconds of game time between launches, at least

    // --- state ---
    bool firing = false;       // launch while true; the pilot sets it
    float lastShotTime = 0.0f; // game time of the last launch, seconds

    // --- moments ---
    // Launches when firing and the interval since the last launch is over.
    void update() override;
};
