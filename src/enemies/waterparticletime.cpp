/*
 * Hands the owning object to the scene's delayed destroy on every update.
 */
#include "enemies/waterparticletime.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"

TS_COMPONENT(waterparticletime) {}

void waterparticletime::update() {
    scene().destroy(&object(), kLifetime);
}
