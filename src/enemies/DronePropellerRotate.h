#pragma once
// Spins a drone's propeller about its own nose axis at 500 degrees a second, whichever way
// the drone flies.

#include "engine/Component.h"

class DronePropellerRotate : public ts::Component {
public:
    static constexpr float kDegreesPerSecond = -500.0f; // about the object's own forward axis

    // Every frame: turns by kDegreesPerSecond x the frame's delta.
    void update() override;
};
