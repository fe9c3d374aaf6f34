#pragma once
// A light that fades out: the Light on the same object dims every frame, with no lower bound.

#include "engine/Component.h"

class FlashLight : public ts::Component {
public:
    float fadeRate = 2.0f; // intensity lost per second

    // Lowers the light's intensity by fadeRate x frame time; nothing without a light.
    void update() override;
};
