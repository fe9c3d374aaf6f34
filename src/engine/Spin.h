#pragma once
// Turns its object steadily about its own axes: rotors, radar dishes, propellers.

#include "engine/Component.h"
#include "engine/Math.h"

namespace ts {

class Spin : public Component {
public:
    Vec3 degreesPerSecond{0.0f, 360.0f, 0.0f}; // Euler rates about the object's own axes
    float speedFactor = 1.0f;                  // scales the rates (0 stops, 0.5 winds down)

    // Every frame: turns by the rates times the factor times the frame's delta.
    void update() override;
    // Sets the factor the rates are scaled by (a rotor winding down when its engine dies).
    void SetSpeedFactor(float factor) { speedFactor = factor; }
};

} // namespace ts
