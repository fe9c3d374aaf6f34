/*
 * Registers the light's kind, colour, intensity and range as named fields of the component.
 */
#include "render/Light.h"

#include "engine/Object.h"

namespace ts {

TS_COMPONENT(Light) {
    t.field("kind", &Light::kind);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
}

} // namespace ts
