#pragma once
// Input as the game reads it, filled by the window (or the headless runner's input script)
// at the start of every frame.
//
// Keys are named as SDL names them ("Escape", "Left", "Space", "A"); the back key is Escape
// on desktops and the device's AC Back on phones.

#include "engine/Math.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace ts {

// A finger on the screen (the mouse counts as finger -1), in GUI pixels from the top left.
struct Finger {
    long id = 0;
    Vec2 position{0.0f};
    bool began = false; // touched down this frame
    bool ended = false; // lifted this frame (still listed for that frame)
};

class Input {
public:
    // --- read by the game ---
    // The back key went up during this frame.
    bool backKeyReleased() const { return backReleased_; }
    bool keyHeld(const std::string& key) const { return held_.count(key) > 0; }
    bool keyPressedThisFrame(const std::string& key) const { return pressed_.count(key) > 0; }
    bool keyReleasedThisFrame(const std::string& key) const { return released_.count(key) > 0; }
    // Accelerometer vector in units of g (device frame; x sideways, y forward tilt).
    const Vec3& acceleration() const { return acceleration_; }
    // Touch zones held by a script (index -> held), read by the touch-control layer.
    bool scriptedZoneHeld(int zone) const { return scriptedZones_.count(zone) > 0; }
    // Fingers on the screen this frame (mouse: id -1 while its left button is down).
    const std::vector<Finger>& fingers() const { return fingers_; }
    // Where the mouse is (GUI pixels from the top left), and whether it is over the window.
    const Vec2& mousePosition() const { return mousePosition_; }
    bool mouseInside() const { return mouseInside_; }
    // Game controller: left stick in [-1, 1] (x right, y down) and held buttons by SDL name.
    const Vec2& leftStick() const { return leftStick_; }
    bool gamepadHeld(const std::string& button) const { return gamepadButtons_.count(button) > 0; }
    bool gamepadPressedThisFrame(const std::string& button) const {
        return gamepadPressed_.count(button) > 0;
    }
    // True when any of `keys` or of the gamepad `buttons` went down this frame.
    bool anyPressedThisFrame(std::initializer_list<const char*> keys,
                             std::initializer_list<const char*> buttons) const {
        for (const char* k : keys)
            if (keyPressedThisFrame(k))
                return true;
        for (const char* b : buttons)
            if (gamepadPressedThisFrame(b))
                return true;
        return false;
    }
    // True when the device has a real accelerometer (tilt emulation then stays out of the way).
    bool hasSensor() const { return hasSensor_; }

    // --- read by the input recorder: this frame's raw state ---
    const std::set<std::string>& heldKeys() const { return held_; }
    const std::set<std::string>& keysPressedThisFrame() const { return pressed_; }
    const std::set<std::string>& keysReleasedThisFrame() const { return released_; }
    const std::set<std::string>& gamepadButtons() const { return gamepadButtons_; }
    const std::set<std::string>& gamepadPressedThisFrame() const { return gamepadPressed_; }
    const std::set<int>& scriptedZones() const { return scriptedZones_; }
    // Clicks queued for the UI layer and not yet delivered.
    const std::vector<std::string>& pendingClicks() const { return clicks_; }

    // --- written by the platform ---
    // Clears the "this frame" edges; call at the start of every frame before new events.
    void beginFrame();
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    void setAcceleration(const Vec3& g) { acceleration_ = g; }
    void setHasSensor(bool has) { hasSensor_ = has; }
    // Fingers: the window reports downs, moves and ups; ended fingers drop at the next frame.
    void fingerDown(long id, const Vec2& position);
    void fingerMove(long id, const Vec2& position);
    void fingerUp(long id, const Vec2& position);
    void setMouse(const Vec2& position, bool inside) {
        mousePosition_ = position;
        mouseInside_ = inside;
    }
    void setLeftStick(const Vec2& stick) { leftStick_ = stick; }
    void gamepadDown(const std::string& button);
    void gamepadUp(const std::string& button);
    void setScriptedZone(int zone, bool held);
    // Pointer clicks on UI objects by path, queued by a script for the UI layer to deliver.
    void queueClick(const std::string& objectPath) { clicks_.push_back(objectPath); }
    std::vector<std::string> takeClicks();

private:
    std::set<std::string> held_;
    std::set<std::string> pressed_;
    std::set<std::string> released_;
    std::set<int> scriptedZones_;
    std::vector<Finger> fingers_;
    Vec2 mousePosition_{0.0f};
    bool mouseInside_ = false;
    Vec2 leftStick_{0.0f};
    std::set<std::string> gamepadButtons_;
    std::set<std::string> gamepadPressed_;
    bool hasSensor_ = false;
    std::vector<std::string> clicks_;
    Vec3 acceleration_{0.0f, 0.0f, -1.0f};
    bool backReleased_ = false;
};

} // namespace ts
