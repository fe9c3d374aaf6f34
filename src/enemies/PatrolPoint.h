#pragma once
// A waypoint of a patrol route. Movers steer at the position cached here, not at the object's
// live position, so moving a waypoint during a mission does not change where movers go.

#include "engine/Component.h"
#include "engine/Math.h"

class PatrolPoint : public ts::Component {
public:
    // --- state ---
    ts::Vec3 position{0.0f}; // world units; cached when the point wakes, refreshed by the route

    // --- moments ---
    // Caches the waypoint's world position, before any component of the mission starts.
    void awake() override;
};
