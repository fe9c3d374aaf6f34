/*
 * Runs homing before the seeker, so that a target dropped by home() is noticed by seek() in the
 * same frame.
 */
#include "combat/HomingMover.h"

#include "engine/Engine.h"
#include "physics/Body.h"

void HomingMover::fixedUpdate() {
    ts::Body* body = drivenBody();
    if (!body)
        return;
    drive(*body);
    // Checked before the growth, so speed can pass maxSpeed by up to one step's gain.
    if (speed < maxSpeed)
        speed += acceleration * engine().time().fixedDeltaTime;
}

void HomingMover::update() {
    nearEndDetonation();
    home();
    if (seeker)
        seek();
}
