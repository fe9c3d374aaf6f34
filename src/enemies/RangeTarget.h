#pragma once
// A practice target of the test range: keeps its own health, takes "SetDamage" through its
// DamageControl relay, shows its health bar, and blows up when the health is gone.

#include "engine/Assets.h"
#include "engine/Component.h"

class RangeTarget : public ts::Component {
public:
    int health = 100;               // points; the target dies at 0 or below
    ts::Template explosionTemplate; // spawned where the target dies
    float removeDelay = 0.5f;       // seconds between the explosion and the removal

    // Shows the full health on the target's bar, when it has one.
    void start() override;
    // Loses `amount` health points; at 0 or below, explodes and goes.
    void SetDamage(int amount);

private:
    bool dead_ = false;
};
