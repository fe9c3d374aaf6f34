#pragma once
// The accelerometer on desktops: a tilt of the device emulated from the keyboard, the mouse
// and a gamepad's left stick, smoothed, and back to neutral when released.
//
// The vector is in units of g in the device frame: x sideways (positive: tilted right, which
// turns the helicopter right), y forward (positive: the top edge tipped away, which lowers the
// nose), z = -sqrt(1 - x^2 - y^2); neutral (flat) is (0, 0, -1).
//   Right / D and Left / A      sideways tilt            (the arrows only outside menus)
//   Up and Down                 forward and back tilt    (W and S drive forward and reverse)
//   gamepad left stick          both axes, pushed up tilts forward
//   mouse (M toggles)           the pointer's offset from the window centre
// Full deflection tilts by `maxTilt` g; a device with a sensor reports its own readings and
// the emulation stays out of the way, as it does while it rests at neutral with nothing held
// (so an input script's "tilt" holds).

#include "engine/Math.h"

#include <string>

namespace ts {

class Gui;
class Input;

class TiltEmulation {
public:
    float maxTilt = 0.3f;        // g at full deflection, on each axis
    float smoothingTime = 0.15f; // seconds to close 63 % of the gap to the held tilt
    float stickDeadZone = 0.15f; // of the stick's travel
    float mouseDeadZone = 0.05f; // of the half window, around its centre
    std::string mouseToggleKey = "M";

    // Steps by `dt` seconds of real time and writes the accelerometer vector into `input`.
    // `arrowKeysTilt` is false while the arrows drive a menu focus.
    void update(Input& input, const Vec2& screenSize, float dt, bool arrowKeysTilt);
    // The held deflection in [-1, 1] per axis (x sideways, y forward) from keys, stick and mouse.
    Vec2 target(const Input& input, const Vec2& screenSize, bool arrowKeysTilt) const;
    // Whether the mouse tilts (toggled by mouseToggleKey).
    bool mouseTilts() const { return mouseTilts_; }
    // The smoothed tilt in g (x sideways, y forward).
    const Vec2& tilt() const { return tilt_; }
    // Where the mouse tilt is level on a screen of `screenSize` (GUI pixels): its centre.
    static Vec2 MouseNeutral(const Vec2& screenSize) { return screenSize * 0.5f; }
    // While the mouse tilts in flight: a small marker at its neutral point, so the player sees
    // where the pointer leaves the helicopter level (`scale`: the canvas scale).
    void drawMouseNeutral(Gui& gui, float scale) const;

    // The accelerometer vector of a tilt (g): unit length, z pointing down.
    static Vec3 ToAcceleration(const Vec2& tilt);

private:
    Vec2 tilt_{0.0f};
    bool mouseTilts_ = false;
    bool resting_ = true; // at neutral with nothing held: the input is left alone
};

} // namespace ts
