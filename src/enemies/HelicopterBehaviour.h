#pragma once
// The cruise of an enemy helicopter: it hovers while the player's helicopter is more than
// 600 units away, flies its patrol route (from the route's first point) while the player is
// nearer, and once the player comes within 300 units hands over to the combat pilot
// (HelicopterBehaviourF on the same object) for good.

#include "enemies/RouteFollower.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class HelicopterBehaviour : public ts::Component, public RouteFollower {
public:
    static constexpr float kWakeDistance = 600.0f;   // units: beyond it the helicopter hovers
    static constexpr float kCombatDistance = 300.0f; // units: below it the combat pilot flies

    // --- configuration ---
    ts::Ref<ts::Object> player; // the helicopter hunted; the object "Player" when not set

    // --- moments ---
    // Registers the helicopter's parent (or itself, placed at the top) with the route, heads
    // for point 0 and finds the player.
    void start() override;
    // Hands over within 300 units (and still steps this frame), then one route step while the
    // player is within 600 units.
    void update() override;
};
