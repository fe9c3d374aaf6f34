#include "enemies/DronePropellerRotate.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"

TS_COMPONENT(DronePropellerRotate) {}

void DronePropellerRotate::update() {
    // About the local forward axis: the propeller keeps pointing where its drone points,
    // whatever the drone's heading.
    const ts::Quat spin =
        ts::AngleAxis(kDegreesPerSecond * engine().time().deltaTime, ts::kForward);
    object().setLocalRotation(object().localRotation() * spin);
}
