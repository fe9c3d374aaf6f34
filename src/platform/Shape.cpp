// Interim shape base until the physics layer lands.
#include "platform/Shape.h"

#include "platform/Object.h"

namespace ts {

TS_COMPONENT(Shape) {
    t.field("isTrigger", &Shape::isTrigger);
    t.field("center", &Shape::center);
}

Body* Shape::attachedBody() const { return nullptr; }
void Shape::awake() {}
void Shape::onEnable() {}
void Shape::onDisable() {}
void Shape::onDestroy() {}

} // namespace ts
