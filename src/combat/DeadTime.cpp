#include "combat/DeadTime.h"

#include "platform/Object.h"
#include "platform/Scene.h"

TS_COMPONENT(DeadTime) {
    t.field("lifetime", &DeadTime::lifetime);
}

void DeadTime::start() {
    scene().destroy(&object(), lifetime);
}
