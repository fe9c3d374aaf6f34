/*
 * Turns its object each update by rate times speedFactor times frame time: 360 degrees per second
 * at factor 0.5 gives 3.6 degrees in a 0.02 s frame.
 */
#include "platform/Spin.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace ts {

TS_COMPONENT(Spin) {
    t.field("degreesPerSecond", &Spin::degreesPerSecond);
    t.field("speedFactor", &Spin::speedFactor);
    t.operation("SetSpeedFactor", &Spin::SetSpeedFactor);
}

void Spin::update() {
    object().rotate(degreesPerSecond * speedFactor * engine().time().deltaTime, Space::Self);
}

} // namespace ts
