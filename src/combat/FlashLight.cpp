/*
 * Scales the loss by frame time, so the fade keeps its pace at any frame rate: at fadeRate 2,
 * intensity 3 reaches 0 after 1.5 seconds.
 */
#include "combat/FlashLight.h"

#include "engine/Engine.h"
#include "engine/Object.h"

TS_COMPONENT(FlashLight) {
    t.field("fadeRate", &FlashLight::fadeRate);
}

void FlashLight::update() {
    if (!light_)
        light_ = object().getComponent<ts::Light>();
    if (ts::Light* light = light_.get())
        light->intensity -= fadeRate * engine().time().deltaTime;
}
