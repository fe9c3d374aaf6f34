#pragma once
// The unguided rocket: driven straight along its nose with jitter, its spin stopped every
// physics step; goes off half a second before its lifetime ends.

#include "combat/MissileMoverBase.h"

class MoverMissile : public MissileMoverBase {
public:
    // Velocity law plus jitter, then no spin; speed never changes. Logs once without a body.
    void fixedUpdate() override;
    // Near-end detonation; no steering.
    void update() override;
};
