/*
 * Turns device events into held state plus one-frame edges that stay readable until the next
 * beginFrame. Held sets and finger entries persist between frames, and a key pressed and released
 * inside one frame shows both edges. Clicks wait in a queue until taken.
 */
#include "engine/Input.h"

namespace ts {

namespace {
bool IsBackKey(const std::string& key) {
    return key == "Escape" || key == "AC Back";
}
} // namespace

void Input::beginFrame() {
    pressed_.clear();
    released_.clear();
    gamepadPressed_.clear();
    backReleased_ = false;
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    for (Finger& f : fingers_)
        f.began = false;
}

void Input::fingerDown(long id, const Vec2& position) {
    for (Finger& f : fingers_)
        if (f.id == id) {
            // An id still listed, even as ended, keeps its one entry: the lift is cancelled and
            // began stays as it was.
            f.position = position;
            f.ended = false;
            return;
        }
    fingers_.push_back({id, position, true, false});
}

void Input::fingerMove(long id, const Vec2& position) {
    for (Finger& f : fingers_)
        if (f.id == id)
            f.position = position;
}

void Input::fingerUp(long id, const Vec2& position) {
    for (Finger& f : fingers_)
        if (f.id == id) {
            f.position = position;
            f.ended = true;
        }
}

void Input::gamepadDown(const std::string& button) {
    if (gamepadButtons_.insert(button).second)
        gamepadPressed_.insert(button);
}

void Input::gamepadUp(const std::string& button) {
    gamepadButtons_.erase(button);
}

void Input::keyDown(const std::string& key) {
    // insert reports false for a key already held, so key repeats are not new presses.
    if (held_.insert(key).second)
        pressed_.insert(key);
}

void Input::keyUp(const std::string& key) {
    // A back key counts as released even when no press was seen.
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
    std::vector<std::string> out;
    out.swap(clicks_);
    return out;
}

} // namespace ts
