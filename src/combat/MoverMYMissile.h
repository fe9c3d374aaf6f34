#pragma once
// The player's guided missile: homes on the target its launcher hands it, aiming 2 units
// along the target's own up axis; loses it when the target falls out of the lock cone.

#include "combat/HomingMover.h"

class MoverMYMissile : public HomingMover {
private:
    static constexpr float kAimAbove = 2.0f; // units along the target's up axis

    void home() override;
};
