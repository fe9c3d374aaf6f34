#pragma once
// Input as the game reads it, filled by the window (or the headless runner's input script)
// at the start of every frame.
//
// Keys are named as SDL names them ("Escape", "Left", "Space", "A"); the back key is Escape
// on desktops and the device's AC Back on phones.

#include "platform/Math.h"

#include <set>
#include <string>
#include <vector>

namespace ts {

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

    // --- written by the platform ---
    // Clears the "this frame" edges; call at the start of every frame before new events.
    void beginFrame();
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    void setAcceleration(const Vec3& g) { acceleration_ = g; }
    void setScriptedZone(int zone, bool held);
    // Pointer clicks on UI objects by path, queued by a script for the UI layer to deliver.
    void queueClick(const std::string& objectPath) { clicks_.push_back(objectPath); }
    std::vector<std::string> takeClicks();

private:
    std::set<std::string> held_;
    std::set<std::string> pressed_;
    std::set<std::string> released_;
    std::set<int> scriptedZones_;
    std::vector<std::string> clicks_;
    Vec3 acceleration_{0.0f, 0.0f, -1.0f};
    bool backReleased_ = false;
};

} // namespace ts
