/*
 * Joins the route once at start, then leaves all steering to RouteFollower, passing it the frame
 * time.
 */
#include "enemies/PatrolMoveController.h"

#include "engine/Engine.h"
#include "engine/Object.h"

TS_COMPONENT(PatrolMoveController) {
    RouteFollower::Describe(t);
}

void PatrolMoveController::start() {
    joinRoute(object());
}

void PatrolMoveController::update() {
    if (!hasRoute())
        return;
    stepAlongRoute(object(), engine().time().deltaTime);
}
