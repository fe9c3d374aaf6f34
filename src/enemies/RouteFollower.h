#pragma once
// What every mover on a patrol route keeps, and the route step they share: once per frame the
// mover turns towards the point it heads for and drives along its own facing, so it meets
// points on a curve. Patrol boats, trucks and the enemy helicopter's cruise derive from it.

#include "enemies/PatrolRoute.h"

#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

namespace ts {
class Object;
}

class RouteFollower {
public:
    // --- configuration ---
    ts::Ref<PatrolRoute> route; // the route to follow
    float reachDistance = 0.5f; // units: a point counts as reached closer than this
    float moveSpeed = 10.0f;    // units per second along the mover's own forward axis
    float turnSpeed = 0.3f;     // per second: rate factor of the heading blend

    // --- state ---
    int currentPointIndex = 0; // the point steered at
    int direction = 1;         // +1 forwards along the list, -1 backwards (back and forth)

    // True when there is a route with at least one point to drive along.
    bool hasRoute() const;
    // The mover's start: registers `mover` (its parent when it has one) with the route and
    // heads for the route's first point from the mover's position.
    void joinRoute(ts::Object& mover);
    // One route step of `deltaTime` seconds for `mover`: advances the index when the point is
    // reached (this frame still steers at it), turns towards it and drives on.
    void stepAlongRoute(ts::Object& mover, float deltaTime);

    // Registers the fields above on a component class deriving from RouteFollower.
    template <class T>
    static void Describe(ts::TypeBuilder<T>& t) {
        t.field("route", &RouteFollower::route);
        t.field("reachDistance", &RouteFollower::reachDistance);
        t.field("moveSpeed", &RouteFollower::moveSpeed);
        t.field("turnSpeed", &RouteFollower::turnSpeed);
        t.field("currentPointIndex", &RouteFollower::currentPointIndex);
        t.field("direction", &RouteFollower::direction);
    }

protected:
    ~RouteFollower() = default;

private:
    void advance(int pointCount, bool backAndForth);
};
