#include "combat/FlashLight.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "render/Light.h"

TS_COMPONENT(FlashLight) {
    t.field("fadeRate", &FlashLight::fadeRate);
}

void FlashLight::update() {
    if (ts::Light* light = object().getComponent<ts::Light>())
        light->intensity -= fadeRate * engine().time().deltaTime;
}
