#include "enemies/RouteFollower.h"

#include "engine/Object.h"

bool RouteFollower::hasRoute() const {
    return route && !route->points.empty();
}

void RouteFollower::joinRoute(ts::Object& mover) {
    PatrolRoute* r = route.get();
    if (!r)
        return;
    r->Register(mover.parent() ? *mover.parent() : mover);
    currentPointIndex = r->GetClosestPatrolPoint(mover.position());
}

void RouteFollower::stepAlongRoute(ts::Object& mover, float deltaTime) {
    const PatrolRoute* r = route.get();
    if (!r || r->points.empty())
        return;
    const int n = static_cast<int>(r->points.size());
    // A route edited shorter since the last step: head for its first point again.
    if (currentPointIndex < 0 || currentPointIndex >= n)
        currentPointIndex = 0;
    const PatrolPoint* target = r->points[currentPointIndex].get();
    if (!target)
        return;
    ts::Vec3 offset = target->position - mover.position();
    if (glm::dot(offset, offset) < reachDistance * reachDistance)
        advance(n, r->walksBackAndForth());
    // This frame still steers at the point just reached.
    offset = ts::Normalized(offset);
    // On the point itself there is no direction to face: keep the heading.
    if (offset != ts::Vec3(0.0f))
        mover.setRotation(
            ts::Nlerp(mover.rotation(), ts::LookRotation(offset, ts::kUp), deltaTime * turnSpeed));
    mover.setPosition(mover.position() + mover.forward() * deltaTime * moveSpeed);
}

void RouteFollower::advance(int pointCount, bool backAndForth) {
    currentPointIndex += direction;
    if (currentPointIndex < 0) {
        currentPointIndex = 1;
        direction = 1;
    }
    if (currentPointIndex >= pointCount) {
        if (backAndForth) {
            direction = -1;
            currentPointIndex = pointCount - 2;
        } else {
            currentPointIndex = 0;
        }
    }
}
