#pragma once
// A light that fades out: the Light on the same object dims every frame, with no lower bound.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "render/Light.h"

class FlashLight : public ts::Component {
public:
    float fadeRate = 2.0f; // intensity lost per second

    // Lowers the light's intensity by fadeRate x frame time; nothing without a light.
    void update() override;

private:
    ts::Ref<ts::Light> light_; // found once rather than looked up among the components each frame
};
