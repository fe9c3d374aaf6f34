#pragma once
// The chase camera: trails the helicopter and looks ahead of it, every physics step.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class CameraSmoothFollow : public ts::Component {
public:
    ts::Ref<ts::Object> target; // the followed object (the player's helicopter)
    ts::Vec3 offset{0.0f};      // x: look-ahead distance; y: height factor; z: follow distance

    // Remembers its own object (the camera).
    void start() override;
    // Looks ahead of the target, then closes a share of the gap to the chase position that
    // grows with the gap.
    void fixedUpdate() override;

private:
    ts::Ref<ts::Object> camera_;
};
