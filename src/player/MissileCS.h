#pragma once
// A self-contained twin missile rack with its own magazine: while its trigger is held it
// spawns a pair of missiles every fireInterval; their movers fly them (no push).
// Driven only through SetTriggerState and Reload, bound to controls in the scene.

#include "player/TwinGun.h"

class MissileCS : public TwinGun {
protected:
    // One missile at each of the first two rails, with the rack's orientation; no spread, no
    // owner, no velocity, no push.
    void firePair() override;
};
