#pragma once
// What the two guided missile movers share: driven flight whose speed grows up to maxSpeed,
// then every frame the near-end detonation, homing on the held target and the seeker. How a
// mover aims at its target and when it loses it is its own.

#include "combat/MissileMoverBase.h"

class HomingMover : public MissileMoverBase {
public:
    // Velocity law plus jitter, then speed grows by acceleration per second up to maxSpeed.
    void fixedUpdate() override;
    // Near-end detonation, homing with the lost check, then the seeker when enabled.
    void update() override;

protected:
    // Turns towards the held target and drops it once it is lost; nothing without one.
    virtual void home() = 0;
};
