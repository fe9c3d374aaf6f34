#pragma once
// The player's guided missile: homes on the target its launcher hands it, aiming 2 units
// along the target's own up axis; loses it when the target falls out of the lock cone.

#include "combat/MissileMoverBase.h"

class MoverMYMissile : public MissileMoverBase {
public:
    // Velocity law plus jitter, then speed grows by acceleration per second up to maxSpeed.
    void fixedUpdate() override;
    // Near-end detonation, homing with the lost check, then the seeker when enabled.
    void update() override;

private:
    static constexpr float kAimAbove = 2.0f; // units along the target's up axis

    void home();
};
