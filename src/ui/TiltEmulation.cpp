/*
 * Sums keys, stick and mouse into a target deflection, eases a stored tilt towards it and writes
 * the result as an acceleration vector. A resting flag decides who owns the accelerometer value:
 * while it is set and nothing is held, the input is not written. Once a control is held, the tilt
 * starts from the current reading and is written on each update until it settles back at neutral.
 */
#include "ui/TiltEmulation.h"

#include "engine/Input.h"
#include "render/Gui.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {

// Opposite keys cancel out, and the clamp keeps several keys on one side from adding up beyond
// full deflection.
float Axis(const Input& in, std::initializer_list<const char*> negative,
           std::initializer_list<const char*> positive) {
    float v = 0.0f;
    for (const char* k : negative)
        if (in.keyHeld(k))
            v -= 1.0f;
    for (const char* k : positive)
        if (in.keyHeld(k))
            v += 1.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

float DeadZone(float v, float zone) {
    const float a = std::abs(v);
    if (a <= zone || zone >= 1.0f)
        return 0.0f;
    // Rescales what lies beyond the zone so the output starts at 0 without a jump: 0.575 with a
    // zone of 0.15 gives 0.425 / 0.85 = 0.5. The test above also keeps the divisor from being
    // zero.
    return std::copysign(std::min((a - zone) / (1.0f - zone), 1.0f), v);
}

} // namespace

Vec3 TiltEmulation::ToAcceleration(const Vec2& tilt) {
    // A tilt of (0.3, 0.3) leaves 0.82, so z is -0.906. The floor at 0 keeps the root real when
    // both axes are large.
    const float flat = std::max(0.0f, 1.0f - tilt.x * tilt.x - tilt.y * tilt.y);
    return {tilt.x, tilt.y, -std::sqrt(flat)};
}

Vec2 TiltEmulation::target(const Input& in, const Vec2& screen, bool arrowKeysTilt) const {
    Vec2 t{Axis(in, {"A"}, {"D"}), 0.0f};
    if (arrowKeysTilt)
        t += Vec2{Axis(in, {"Left"}, {"Right"}), Axis(in, {"Down"}, {"Up"})};
    const Vec2 stick = in.leftStick();
    // The stick's y grows downwards; pushed up it tilts forward.
    t += Vec2{DeadZone(stick.x, stickDeadZone), -DeadZone(stick.y, stickDeadZone)};
    if (mouseTilts_ && in.mouseInside() && screen.x > 0.0f && screen.y > 0.0f) {
        const Vec2 half = MouseNeutral(screen);
        // Measured in half windows, so the edges are at -1 and 1 for any window size.
        const Vec2 m = (in.mousePosition() - half) / half;
        t += Vec2{DeadZone(m.x, mouseDeadZone), -DeadZone(m.y, mouseDeadZone)};
    }
    return glm::clamp(t, Vec2(-1.0f), Vec2(1.0f));
}

void TiltEmulation::update(Input& in, const Vec2& screen, float dt, bool arrowKeysTilt) {
    if (in.keyPressedThisFrame(mouseToggleKey))
        mouseTilts_ = !mouseTilts_;
    // A real sensor wins: the state returns to rest, and nothing is written over its readings.
    if (in.hasSensor()) {
        tilt_ = Vec2(0.0f);
        resting_ = true;
        return;
    }
    const Vec2 goal = target(in, screen, arrowKeysTilt) * maxTilt;
    if (resting_ && goal == Vec2(0.0f))
        return;
    if (resting_) {
        // Take over from whatever the accelerometer last read (a script's tilt).
        const Vec3 a = in.acceleration();
        tilt_ = {a.x, a.y};
        resting_ = false;
    }
    // The exponential makes the easing independent of the frame rate: two steps of dt/2 close as
    // much of the gap as one of dt. Without a smoothing time the tilt jumps to the goal.
    const float k = smoothingTime > 0.0f ? 1.0f - std::exp(-dt / smoothingTime) : 1.0f;
    tilt_ += (goal - tilt_) * k;
    // Close enough to neutral: settle exactly there and rest.
    if (goal == Vec2(0.0f) && glm::length(tilt_) < 1e-3f) {
        tilt_ = Vec2(0.0f);
        resting_ = true;
    }
    // Also runs on the frame that settles, so exact neutral is written once before the writes
    // stop.
    in.setAcceleration(ToAcceleration(tilt_));
}

void TiltEmulation::drawMouseNeutral(Gui& gui, float scale) const {
    if (!mouseTilts_)
        return;
    // A white dot in a dark ring: seen over sky, sea, snow and sand alike.
    const Vec2 c = MouseNeutral({gui.screenWidth(), gui.screenHeight()});
    const float ring = 8.0f * scale, dot = 4.0f * scale;
    const Texture disc{Gui::kCircleTexture};
    gui.setColor({0.0f, 0.0f, 0.0f, 0.55f});
    gui.drawTexture({c.x - ring, c.y - ring, 2 * ring, 2 * ring}, disc);
    gui.setColor({1.0f, 1.0f, 1.0f, 0.9f});
    gui.drawTexture({c.x - dot, c.y - dot, 2 * dot, 2 * dot}, disc);
    gui.resetState();
}

} // namespace ts
