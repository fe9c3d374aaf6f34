/*
 * Swings an object about the pose stored by start(), which must run before update(). Each frame
 * sets the rotation from that pose, so errors do not add up.
 */
#include "engine/Swing.h"

#include "engine/Engine.h"
#include "engine/Object.h"

#include <algorithm>
#include <cmath>

namespace ts {

TS_COMPONENT(Swing) {
    t.field("degrees", &Swing::degrees);
    t.field("frequency", &Swing::frequency);
    t.field("phase", &Swing::phase);
    t.field("speedReference", &Swing::speedReference);
}

void Swing::start() {
    rest_ = object().localRotation();
    lastRoot_ = object().root()->position();
}

void Swing::update() {
    const float dt = engine().time().deltaTime;
    // A stopped clock would otherwise mean dividing by zero below.
    if (dt <= 0.0f)
        return;
    const Vec3 root = object().root()->position();
    float share = 1.0f;
    // With speedReference 4, a root moving at 1 unit per second gives a share of 0.25: both the
    // swing's clock and its width run at a quarter.
    if (speedReference > 0.0f)
        share = std::min(glm::distance(root, lastRoot_) / dt / speedReference, 1.0f);
    lastRoot_ = root;
    clock_ += dt * share;
    const float wave = std::sin(6.2831853f * (frequency * clock_ + phase));
    object().setLocalRotation(rest_ * FromEuler(degrees * wave * share));
}

} // namespace ts
