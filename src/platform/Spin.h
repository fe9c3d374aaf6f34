#pragma once
// Turns its object steadily about its own axes: rotors, radar dishes, propellers.

#include "platform/Component.h"
#include "platform/Math.h"

namespace ts {

class Spin : public Component {
public:
    Vec3 degreesPerSecond{0.0f, 360.0f, 0.0f}; // Euler rates about the object's own axes

    void update() override;
};

} // namespace ts
