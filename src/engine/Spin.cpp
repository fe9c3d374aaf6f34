/*
 * Turns an object each frame by its rates, scaled by frame time, so the speed does not depend on
 * the frame rate.
 */
#include "engine/Spin.h"

#include "engine/Engine.h"
#include "engine/Object.h"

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
