#include "platform/Spin.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace ts {

TS_COMPONENT(Spin) { t.field("degreesPerSecond", &Spin::degreesPerSecond); }

void Spin::update() { object().rotate(degreesPerSecond * engine().time().deltaTime, Space::Self); }

} // namespace ts
