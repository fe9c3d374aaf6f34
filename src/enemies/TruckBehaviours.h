#pragma once
// A ground vehicle on a patrol route: drives only while the player's helicopter is within
// 600 units, and stands while something blocks the way within 10 units ahead.

#include "enemies/RouteFollower.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class TruckBehaviours : public ts::Component, public RouteFollower {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player;     // the helicopter; the object "Player" when not set
    bool checkObstacleAhead = true; // stand while the ray ahead hits something

    // --- moments ---
    // Finds the player, registers with the route and picks the first point.
    void start() override;
    // One route step while the player is near and the way is clear.
    void update() override;

private:
    static constexpr float kWakeDistance = 600.0f; // units from the player
    static constexpr float kLookAhead = 10.0f;     // units along the truck's forward axis
    static constexpr float kRayHeight = 1.0f;      // units up the truck's own up axis

    bool wayBlocked() const;
};
