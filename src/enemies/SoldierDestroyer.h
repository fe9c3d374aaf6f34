#pragma once
// A soldier's health and death: health lowered by the "SetDamage" message; strictly below
// zero the soldier dies once, leaving one of its death copies for 5 seconds.

#include "engine/Assets.h"
#include "engine/Component.h"

#include <vector>

class SoldierDestroyer : public ts::Component {
public:
    // --- configuration ---
    float health = 3.0f;                      // points; a soldier at exactly 0 lives on
    std::vector<ts::Template> deathTemplates; // at least two; one is picked at random

    // --- state ---
    bool dead = false; // the death has run

    // --- operations ---
    // Receiver of "SetDamage": loses `amount` health, dies once below zero, updates the bar.
    void SetDamage(int amount);
    // The death: a random death copy in the soldier's place for 5 s; the soldier goes now.
    void DeadSoldier();

    // --- moments ---
    // Shows the full health on the soldier's health bar.
    void start() override;

private:
    static constexpr float kCopyLifetime = 5.0f; // seconds
    static constexpr int kDeathKinds = 2;        // copies picked from the first two templates
};
