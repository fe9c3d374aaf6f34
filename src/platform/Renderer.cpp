/*
 * Registers the mesh name and the material settings of Renderer as named fields of the component.
 */
#include "platform/Renderer.h"

#include "platform/Object.h"

namespace ts {

TS_COMPONENT(Renderer) {
    t.field("mesh", &Renderer::mesh);
    t.field("color", &Renderer::color);
    t.field("texture", &Renderer::texture);
    t.field("transparent", &Renderer::transparent);
    t.field("castsShadow", &Renderer::castsShadow);
}

} // namespace ts
