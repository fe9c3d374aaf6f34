#pragma once
// Turns a turret horizontally towards the player's helicopter while it is within range.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class RotateTurret : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player; // the helicopter; the object "Player" when not set
    int rangeKind = 0;          // 0: range 200, 1: range 150, others: never engages

    // --- state ---
    float range = 0.0f; // units, from the range kind when the turret starts

    // --- moments ---
    // Finds the player and sets the range.
    void start() override;
    // Aims horizontally at the player within range.
    void update() override;
};
