#pragma once
// A plain route follower without conditions: ships and boats sail their route every frame.
// Their destroyers switch it off or remove it.

#include "enemies/RouteFollower.h"

#include "engine/Component.h"

class PatrolMoveController : public ts::Component, public RouteFollower {
public:
    // --- moments ---
    // Registers with the route and picks the first point to head for.
    void start() override;
    // One route step, when there is a route with points.
    void update() override;
};
