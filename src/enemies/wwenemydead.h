#pragma once
// A wreck that noses over towards 60 degrees below the horizon and dives on at 20 units per
// second until something else removes it.

#include "engine/Component.h"

class wwenemydead : public ts::Component {
public:
    // --- state ---
    float pitch = 0.0f; // degrees, nose down

    // --- moments ---
    // Lowers the nose a little more and flies on along it.
    void update() override;

private:
    static constexpr float kDivePitch = 60.0f; // degrees
    static constexpr float kNoseRate = 0.5f;   // per second
    static constexpr float kSpeed = 20.0f;     // units per second
};
