/*
 * Writes a run's input as one JSON object per line for a later replay. At the start of a frame,
 * current state is compared with last_, kept from the end of the previous frame, and differences
 * are written; key edges, button presses and clicks come from Input's own lists. The first
 * recorded frame begins with a config line of starting conditions, and notes arriving earlier wait
 * in early_ until it is out.
 */
#include "engine/InputRecorder.h"

#include "engine/Log.h"

namespace ts {

// After the window (90), whose event pump fills Input, and the autopilot (92); before the UI
// (95), whose tilt emulation the replay runs again from the recorded keys.
TS_SYSTEM(InputRecorder, 93);

namespace {

Json InsetsJson(const ScreenInsets& i) {
    return Json::array({i.left, i.top, i.right, i.bottom});
}

Json Pair(const Vec2& v) {
    return Json::array({v.x, v.y});
}

bool SameFinger(const Finger& a, const Finger& b) {
    return a.id == b.id;
}

} // namespace

InputRecorder::InputRecorder(Engine& engine) : engine_(engine) {
    const std::string& path = engine.config().recordPath;
    if (path.empty())
        return;
    // Truncating discards an earlier recording at the same path. A failed open is logged and kept
    // in error_, and construction still completes.
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error_ = "cannot write the input recording '" + path + "'";
        Log::Error(error_);
    }
}

InputRecorder::~InputRecorder() {
    // The end line carries the last frame beginFrame saw; it is left out when no config line was
    // written.
    if (recording() && started_)
        write({{"frame", frame_}, {"do", "end"}});
}

void InputRecorder::beginFrame() {
    if (!recording())
        return;
    // Set first, because the writers below stamp their lines with it.
    frame_ = engine_.time().frameCount;
    if (!started_)
        writeConfig();
    const Input& input = engine_.input();
    writeFrameState();
    writeKeys(input);
    writeFingers(input);
    writePointerAndPad(input);
    writeZonesAndClicks(input);
}

void InputRecorder::endFrame() {
    if (!recording())
        return;
    const Input& input = engine_.input();
    // Taken at the end of the frame so that changes made after beginFrame, such as the UI's
    // emulated tilt, join the baseline and are not written as input next frame.
    last_.acceleration = input.acceleration();
    last_.fingers = input.fingers();
    // Input drops ended fingers at its next beginFrame; kept here, they would look missing and get
    // a second touch_up.
    std::erase_if(last_.fingers, [](const Finger& f) { return f.ended; });
    last_.mouse = input.mousePosition();
    last_.mouseInside = input.mouseInside();
    last_.stick = input.leftStick();
    last_.pad = input.gamepadButtons();
    last_.zones = input.scriptedZones();
    last_.focus = engine_.appFocus();
    last_.screenWidth = engine_.screenWidth();
    last_.screenHeight = engine_.screenHeight();
    last_.insets = engine_.safeInsets();
}

// Adds a line from outside the per-frame comparison, under the caller's frame number, which
// replaces one already in the line.
void InputRecorder::note(const Json& line, long frame) {
    if (!recording())
        return;
    Json copy = line;
    copy.erase("t");
    copy["frame"] = frame;
    if (started_)
        write(std::move(copy));
    else
        early_.push_back(std::move(copy));
}

void InputRecorder::writeConfig() {
    started_ = true;
    // The config line carries the first frame's duration, so writeFrameState writes no dt line for
    // it.
    dt_ = engine_.time().unscaledDeltaTime;
    Json settings = Json::object();
    for (const auto& [key, value] : engine_.settings().values())
        settings[key] = value;
    Json prefs = Json::array();
    for (const Prefs::Entry& e : engine_.prefs().entries()) {
        if (e.isInt)
            prefs.push_back({{"key", e.key}, {"int", e.intValue}});
        else
            prefs.push_back({{"key", e.key}, {"string", e.stringValue}});
    }
    const Input& input = engine_.input();
    write({{"frame", frame_},
           {"do", "config"},
           {"seed", engine_.config().seed},
           {"dt", dt_},
           {"scene", engine_.sceneName()},
           {"screen", {engine_.screenWidth(), engine_.screenHeight()}},
           {"safeArea", InsetsJson(engine_.safeInsets())},
           {"sensor", input.hasSensor()},
           {"settings", settings},
           {"prefs", prefs}});
    // Held-back notes follow the config line in arrival order, with their own frame numbers.
    for (Json& line : early_)
        write(std::move(line));
    early_.clear();
    // The first frame starts from the neutral state, as the replay does.
    last_.screenWidth = engine_.screenWidth();
    last_.screenHeight = engine_.screenHeight();
    last_.insets = engine_.safeInsets();
}

void InputRecorder::writeFrameState() {
    const float dt = engine_.time().unscaledDeltaTime;
    // Only changes are written: frames of 0.02, 0.02 and 0.04 s give 0.02 in the config and one dt
    // line at the third.
    if (dt != dt_) {
        dt_ = dt;
        write({{"frame", frame_}, {"do", "dt"}, {"dt", dt}});
    }
    if (engine_.screenWidth() != last_.screenWidth || engine_.screenHeight() != last_.screenHeight)
        write({{"frame", frame_},
               {"do", "screen"},
               {"size", {engine_.screenWidth(), engine_.screenHeight()}}});
    if (engine_.safeInsets() != last_.insets)
        write(
            {{"frame", frame_}, {"do", "safe_area"}, {"insets", InsetsJson(engine_.safeInsets())}});
    const AppFocus& f = engine_.appFocus();
    if (f.focused != last_.focus.focused || f.background != last_.focus.background)
        write({{"frame", frame_},
               {"do", "focus"},
               {"focused", f.focused},
               {"background", f.background}});
    const Vec3& a = engine_.input().acceleration();
    if (a != last_.acceleration)
        write({{"frame", frame_}, {"do", "tilt"}, {"g", {a.x, a.y, a.z}}});
}

void InputRecorder::writeKeys(const Input& input) {
    for (const std::string& key : input.keysPressedThisFrame()) {
        // A key pressed this frame but no longer held went down and up within it, and becomes a
        // single key_tap.
        const bool held = input.heldKeys().count(key) > 0;
        write({{"frame", frame_}, {"do", held ? "key_down" : "key_tap"}, {"key", key}});
    }
    // Keys also pressed this frame are skipped, since a key_tap already covers the release.
    for (const std::string& key : input.keysReleasedThisFrame())
        if (input.keysPressedThisFrame().count(key) == 0)
            write({{"frame", frame_}, {"do", "key_up"}, {"key", key}});
}

void InputRecorder::writeFingers(const Input& input) {
    for (const Finger& f : last_.fingers) {
        const bool present = std::any_of(input.fingers().begin(), input.fingers().end(),
                                         [&](const Finger& g) { return SameFinger(f, g); });
        if (!present) // lifted and dropped within one frame of the host
            write({{"frame", frame_}, {"do", "touch_up"}, {"id", f.id}, {"at", Pair(f.position)}});
    }
    for (const Finger& f : input.fingers()) {
        const auto before = std::find_if(last_.fingers.begin(), last_.fingers.end(),
                                         [&](const Finger& g) { return SameFinger(f, g); });
        // A finger that began and ended in one frame gets touch_down and then touch_up, both at
        // its last position; one that moved and lifted gets touch_move first.
        if (f.began || before == last_.fingers.end())
            write(
                {{"frame", frame_}, {"do", "touch_down"}, {"id", f.id}, {"at", Pair(f.position)}});
        else if (before->position != f.position)
            write(
                {{"frame", frame_}, {"do", "touch_move"}, {"id", f.id}, {"at", Pair(f.position)}});
        if (f.ended)
            write({{"frame", frame_}, {"do", "touch_up"}, {"id", f.id}, {"at", Pair(f.position)}});
    }
}

void InputRecorder::writePointerAndPad(const Input& input) {
    if (input.mousePosition() != last_.mouse || input.mouseInside() != last_.mouseInside)
        write({{"frame", frame_},
               {"do", "mouse"},
               {"at", Pair(input.mousePosition())},
               {"inside", input.mouseInside()}});
    if (input.leftStick() != last_.stick)
        write({{"frame", frame_}, {"do", "stick"}, {"at", Pair(input.leftStick())}});
    for (const std::string& b : input.gamepadPressedThisFrame()) {
        write({{"frame", frame_}, {"do", "pad_down"}, {"button", b}});
        // A button tapped within one frame is not in last_.pad, so the loop below would miss its
        // release.
        if (input.gamepadButtons().count(b) == 0)
            write({{"frame", frame_}, {"do", "pad_up"}, {"button", b}});
    }
    for (const std::string& b : last_.pad)
        if (input.gamepadButtons().count(b) == 0)
            write({{"frame", frame_}, {"do", "pad_up"}, {"button", b}});
}

void InputRecorder::writeZonesAndClicks(const Input& input) {
    // Input keeps no edges for zones, so the two sets are compared: {1, 2} before and {2, 3} now
    // give a press of 3 and a release of 1.
    for (int z : input.scriptedZones())
        if (last_.zones.count(z) == 0)
            write({{"frame", frame_}, {"do", "zone_press"}, {"zone", z}});
    for (int z : last_.zones)
        if (input.scriptedZones().count(z) == 0)
            write({{"frame", frame_}, {"do", "zone_release"}, {"zone", z}});
    // Reading leaves the queue for the UI layer; a click not taken during this frame would be
    // written again in the next.
    for (const std::string& path : input.pendingClicks())
        write({{"frame", frame_}, {"do", "click"}, {"object", path}});
}

void InputRecorder::write(Json line) {
    out_ << line.dump() << '\n';
    // Flushing each line keeps it if the program crashes later, and lets the check below see a
    // failed write.
    out_.flush();
    // A message already in error_ stops the failure from being logged again for later lines.
    if (!out_ && error_.empty()) { // a full disk, say: what follows would be lost
        error_ = "the input recording '" + engine_.config().recordPath +
                 "' could not be written in full";
        Log::Error(error_);
    }
}

} // namespace ts
