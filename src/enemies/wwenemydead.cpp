/*
 * Eases the pitch towards the dive angle, then moves the object along its new forward direction.
 */
#include "enemies/wwenemydead.h"

#include "engine/Engine.h"
#include "engine/Object.h"

#include <algorithm>

TS_COMPONENT(wwenemydead) {
    t.field("pitch", &wwenemydead::pitch);
}

void wwenemydead::update() {
    const float dt = engine().time().deltaTime;
    // The cap at 1 keeps a long frame from overshooting the dive angle.
    pitch += (kDivePitch - pitch) * std::min(1.0f, kNoseRate * dt);
    const ts::Vec3 angles = object().eulerAngles();
    object().setEulerAngles({pitch, angles.y, angles.z});
    object().translate(object().forward() * kSpeed * dt, ts::Space::World);
}
