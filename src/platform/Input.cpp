/*
 * Turns key events into held keys and one-frame edges; beginFrame() must come before a frame's
 * events, or it would wipe their edges.
 */
#include "platform/Input.h"

namespace ts {

namespace {
bool IsBackKey(const std::string& key) { return key == "Escape" || key == "AC Back"; }
} // namespace

void Input::beginFrame() {
    pressed_.clear();
    released_.clear();
    backReleased_ = false;
}

void Input::keyDown(const std::string& key) {
    // A repeat while the key is held inserts nothing, so it makes no second press.
    if (held_.insert(key).second)
        pressed_.insert(key);
}

void Input::keyUp(const std::string& key) {
    if (held_.erase(key) > 0 || IsBackKey(key)) {
        released_.insert(key);
        if (IsBackKey(key))
            backReleased_ = true;
    }
}

void Input::setScriptedZone(int zone, bool held) {
    if (held)
        scriptedZones_.insert(zone);
    else
        scriptedZones_.erase(zone);
}

std::vector<std::string> Input::takeClicks() {
    // The swap empties the queue, so each click is taken once.
    std::vector<std::string> out;
    out.swap(clicks_);
    return out;
}

} // namespace ts
