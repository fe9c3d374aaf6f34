/*
 * Makes one delayed removal request at start, which reads lifetime just once.
 */
#include "combat/DeadTime.h"

#include "engine/Object.h"
#include "engine/Scene.h"

TS_COMPONENT(DeadTime) {
    t.field("lifetime", &DeadTime::lifetime);
}

void DeadTime::start() {
    scene().destroy(&object(), lifetime);
}
