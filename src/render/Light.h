#pragma once
// A light on its object: directional (the sun, shining along the object's forward axis) or a
// point light at the object's position.

#include "engine/Component.h"
#include "engine/Math.h"

namespace ts {

enum class LightKind { Directional = 0, Point = 1 };
constexpr LightKind EnumLast(LightKind) {
    return LightKind::Point;
}

class Light : public Component {
public:
    LightKind kind = LightKind::Point;
    Vec3 color{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f; // 0 is dark; drawn as max(intensity, 0)
    float range = 30.0f;    // units, point lights only
};

} // namespace ts
