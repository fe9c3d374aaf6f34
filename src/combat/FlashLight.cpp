#include "combat/FlashLight.h"

#include "platform/Engine.h"
#include "platform/Light.h"
#include "platform/Object.h"

TS_COMPONENT(FlashLight) {
    t.field("fadeRate", &FlashLight::fadeRate);
}

void FlashLight::update() {
    if (ts::Light* light = object().getComponent<ts::Light>())
        light->intensity -= fadeRate * engine().time().deltaTime;
}
