#pragma once
// A self-contained twin-barrel gun with its own magazine: while its trigger is held it fires a
// pair of projectiles every fireInterval, with a random spread, and pushes them forward.
// Driven only through SetTriggerState and Reload, bound to controls in the scene.

#include "player/TwinGun.h"

class BulletCS : public TwinGun {
public:
    float spread = 0.0f;      // bound of the random direction deviation
    float launchForce = 0.0f; // push along the firing direction

protected:
    // One direction for the pair, spread at random; owners and the aircraft's velocity handed
    // on; a push along the direction.
    void firePair() override;
};
