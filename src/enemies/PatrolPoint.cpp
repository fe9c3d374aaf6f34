/*
 * Stores the waypoint's world position once on waking, for movers to read.
 */
#include "enemies/PatrolPoint.h"

#include "engine/Object.h"

TS_COMPONENT(PatrolPoint) {
    t.field("position", &PatrolPoint::position);
}

void PatrolPoint::awake() {
    position = object().position();
}
