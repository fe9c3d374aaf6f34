/*
 * Turns a command line into one run of the engine and an exit code. RunMain guards Run, which
 * parses the options, finds the assets, reads the settings and the input script, builds the engine
 * from them and then steps it frame by frame. Script lines are checked in full while they are
 * read, so applying them later reads their fields without checking again. A recording is a script
 * whose "config" line changes the options before the engine exists and whose "end" line can set
 * the length of the run. Errors travel as texts, empty meaning success.
 */
#include "app/Runner.h"

#include "app/AssetSearch.h"

#include "engine/Binding.h"
#include "engine/Engine.h"
#include "engine/InputRecorder.h"
#include "engine/JsonLimits.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/StateDump.h"
#include "render/Gui.h"
#include "render/WindowSystem.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <utility>

namespace ts {

namespace {

// The longest run: about 414 days at 60 frames a second.
constexpr long kMaxFrames = 2147483647;
// The shortest frame: ten thousand a second.
constexpr double kMinDt = 1e-4;
// Tilt beyond this (in g on one axis) is no reading a device makes.
constexpr double kMaxTiltG = 16.0;

// The frames the options ask for: --seconds of --dt, else --frames; -1 when neither is given.
// A real number, so that too many can be told.
double AskedFrames(const RunOptions& o) {
    // The division is rounded up, so a part of a frame still gets a whole one: 1.1 seconds at a dt
    // of 0.25 is 4.4, hence 5 frames. Taking off a millionth first stops a quotient that rounding
    // left a hair above a whole number from costing an extra frame; 1 second at 0.25 becomes
    // 3.999999 and still gives 4.
    if (o.seconds >= 0)
        return std::ceil(o.seconds / o.dt - 1e-6);
    return static_cast<double>(o.frames);
}

// Parses the whole text or fails. The conversion stops at the first character it cannot use, so
// comparing the used length refuses "12abc"; empty and overflowing text throws, which becomes
// false. After a partial match `out` has already been written, so callers must not use it when
// this returns false.
bool ParseLong(const std::string& s, long& out) {
    try {
        size_t used = 0;
        out = std::stol(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // The conversion itself accepts "inf" and "nan", which would slip through later range
        // checks or arithmetic, so only finite values pass.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// "LEFT,TOP,RIGHT,BOTTOM", whole pixels from 0 to 16384 each.
bool ParseInsets(const std::string& s, ScreenInsets& out) {
    // Pointers in the order of the text, so one loop can fill the four named fields. A failure
    // midway leaves the earlier edges written, which is why the caller parses into a local and
    // copies it only on success.
    int* edges[4] = {&out.left, &out.top, &out.right, &out.bottom};
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The last edge takes all the remaining text. A fifth number therefore fails: in
        // "1,2,3,4,5" the last piece is "4,5", which is not a whole number.
        const size_t comma = i < 3 ? s.find(',', from) : s.size();
        long v = 0;
        if (comma == std::string::npos || !ParseLong(s.substr(from, comma - from), v) || v < 0 ||
            v > 16384)
            return false;
        *edges[i] = static_cast<int>(v);
        from = comma + 1;
    }
    return true;
}

// "7", "1-30" or "all": the missions the autopilot plays, one after another.
bool ParseMissions(const std::string& s, AutopilotRequest& out) {
    // The defaults are the full range, so "all" needs no work of its own in the empty branch
    // below.
    long first = 1, last = 30;
    const size_t dash = s.find('-');
    if (s == "all") {
    } else if (dash == std::string::npos) {
        if (!ParseLong(s, first))
            return false;
        // A single number is a range of one: "7" gives first 7 and last 7.
        last = first;
    } else if (!ParseLong(s.substr(0, dash), first) || !ParseLong(s.substr(dash + 1), last)) {
        return false;
    }
    // Checked before anything is stored, so a refused range leaves the request as it was. A
    // reversed range such as "9-3" is refused, not swapped.
    if (first < 1 || last > 30 || first > last)
        return false;
    out.firstMission = static_cast<int>(first);
    out.lastMission = static_cast<int>(last);
    return true;
}

// Checks that a field is present and has the right type, the type test being passed as a member
// function of Json. Presence is tested first so that the field is indexed only when it exists.
// Returns an empty string when the field is right.
std::string Need(const Json& j, const char* key, bool (Json::*is)() const, const char* what) {
    if (!j.contains(key) || !(j[key].*is)())
        return std::string("expected \"") + key + "\": " + what;
    return {};
}

// True for a JSON whole number that fits an int.
bool IsInt(const Json& j) {
    // The unsigned case has to come first, because an unsigned number also answers true to
    // is_number_integer. Reading 18446744073709551615 as a signed value would turn it into -1,
    // which fits an int. 2147483648 is refused, and so is 3.0, which is stored as a floating-point
    // number.
    return j.is_number_unsigned()  ? std::in_range<int>(j.get<uint64_t>())
           : j.is_number_integer() ? std::in_range<int>(j.get<int64_t>())
                                   : false;
}

// [width, height] in pixels, each from 1 to 16384.
bool IsScreenSize(const Json& j) {
    const auto fits = [](const Json& v) {
        return IsInt(v) && v.get<int>() >= 1 && v.get<int>() <= 16384;
    };
    // The kind and the size are tested before the elements, so the indexing stays inside the
    // array.
    return j.is_array() && j.size() == 2 && fits(j[0]) && fits(j[1]);
}

// [left, top, right, bottom] in pixels, each from 0 to 16384.
bool IsInsets(const Json& j) {
    const auto fits = [](const Json& v) {
        return IsInt(v) && v.get<int>() >= 0 && v.get<int>() <= 16384;
    };
    return j.is_array() && j.size() == 4 && std::all_of(j.begin(), j.end(), fits);
}

// Expects an array that IsInsets has accepted; nothing is checked here.
ScreenInsets InsetsOf(const Json& j) {
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
}

// The two-number form of Need: an array of exactly two finite numbers. `what` only words the
// message; no range is applied.
std::string NeedPair(const Json& j, const char* key, const char* what) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2 || !j[key][0].is_number() ||
        !j[key][1].is_number() || !std::isfinite(j[key][0].get<double>()) ||
        !std::isfinite(j[key][1].get<double>()))
        return std::string("expected \"") + key + "\": " + what;
    return {};
}

// The first line of a recording: what the replay needs to start as the recorded run did.
std::string CheckConfig(const Json& j) {
    // A negative seed is stored as a signed number, so asking for an unsigned one refuses it along
    // with fractions and text.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        return "expected \"seed\": a whole number from 0";
    // Written as "not greater than" so that a value which compares false with everything is
    // refused too. Zero must not pass, since this dt can replace the one that AskedFrames divides
    // --seconds by.
    if (!j.contains("dt") || !j["dt"].is_number() || !(j["dt"].get<double>() > 0.0) ||
        j["dt"].get<double>() > 1.0 / 3.0 + 1e-9)
        return "expected \"dt\": a frame delta in seconds, more than 0 and at most 1/3";
    if (std::string e = Need(j, "scene", &Json::is_string, "a scene name"); !e.empty())
        return e;
    if (!j.contains("screen") || !IsScreenSize(j["screen"]))
        return "expected \"screen\": [width, height] in pixels, each from 1 to 16384";
    // Recordings from before the safe area was recorded have none.
    if (j.contains("safeArea") && !IsInsets(j["safeArea"]))
        return "expected \"safeArea\": [left, top, right, bottom] in pixels, each from 0 to 16384";
    if (std::string e = Need(j, "sensor", &Json::is_boolean, "true or false"); !e.empty())
        return e;
    if (std::string e = Need(j, "settings", &Json::is_object, "an object of settings"); !e.empty())
        return e;
    // Keys and values are checked here so that ApplyRecordedConfig can set them straight into the
    // settings.
    for (const auto& [key, value] : j["settings"].items())
        if (!value.is_string() || !Settings::IsKnownKey(key))
            return "\"settings\": unknown key or not a string: '" + key + "'";
    if (std::string e = Need(j, "prefs", &Json::is_array, "a list of stored values"); !e.empty())
        return e;
    for (const Json& p : j["prefs"]) {
        // The type test comes before the reads, since reading a number out of a text or an object
        // would throw.
        const bool isInt = p.contains("int") && p["int"].is_number_integer() &&
                           p["int"].get<long long>() >= INT32_MIN &&
                           p["int"].get<long long>() <= INT32_MAX;
        const bool isString = p.contains("string") && p["string"].is_string();
        // Exactly one of the two kinds must be there. An entry with neither gives false and false,
        // one with both gives true and true, and the equality refuses either. WriteRecordedPrefs
        // relies on this when it takes "string" wherever "int" is absent.
        if (!p.is_object() || !p.contains("key") || !p["key"].is_string() || isInt == isString)
            return "\"prefs\": expected {\"key\": name, \"int\": n} or {\"key\": name, "
                   "\"string\": text}";
    }
    return {};
}

// Checks the fields that go with an action and returns an empty string when they are right. The
// caller must already know that "do" is a string. Each field that ApplyInputEvent reads without a
// test has to be checked here, so a new action needs a branch in both, and its name in the message
// at the end.
std::string CheckEvent(const Json& j) {
    const std::string action = j["do"].get<std::string>();
    if (action == "key_down" || action == "key_up" || action == "key_tap")
        return Need(j, "key", &Json::is_string, "a key name");
    if (action == "tilt") {
        const std::string expected = "expected \"g\": [x, y, z] in units of g, each from -16 to 16";
        if (!j.contains("g") || !j["g"].is_array() || j["g"].size() != 3)
            return expected;
        // The negated comparison also refuses a value that is not a number at all. The limit
        // counts in both directions, so -16 and 16 pass and 16.5 does not.
        for (const auto& v : j["g"])
            if (!v.is_number() || !(std::abs(v.get<double>()) <= kMaxTiltG))
                return expected;
        return {};
    }
    if (action == "zone_press" || action == "zone_release") {
        if (!j.contains("zone") || !IsInt(j["zone"]) || j["zone"].get<int>() < 0)
            return "expected \"zone\": a zone index from 0 to 2147483647";
        return {};
    }
    if (action == "click")
        return Need(j, "object", &Json::is_string, "the path of a UI object");
    if (action == "call" || action == "message") {
        // A call names a component and one of its operations, while a message goes to the object
        // as a whole, so it has no component to give.
        const auto keys = action == "call"
                              ? std::vector<const char*>{"object", "component", "operation"}
                              : std::vector<const char*>{"object", "message"};
        for (const char* k : keys)
            if (std::string e = Need(j, k, &Json::is_string, "a string"); !e.empty())
                return e;
        // A trial conversion whose result is thrown away. It reports a bad argument with its line
        // number before the run starts, so ApplyInputEvent can convert again without looking at
        // the result.
        Value v;
        if (j.contains("argument") && !ValueFromJson(j["argument"], v))
            return "\"argument\" must be null, a boolean, a finite number (whole numbers from "
                   "-2147483648 to 2147483647) or a string";
        return {};
    }
    if (action == "remove")
        return Need(j, "tag", &Json::is_string, "the tag of the objects to remove");
    if (action == "touch_down" || action == "touch_move" || action == "touch_up") {
        if (std::string e = Need(j, "id", &Json::is_number_integer, "a finger id"); !e.empty())
            return e;
        return NeedPair(j, "at", "[x, y] in GUI pixels from the top left");
    }
    if (action == "mouse") {
        if (std::string e = Need(j, "inside", &Json::is_boolean, "true or false"); !e.empty())
            return e;
        return NeedPair(j, "at", "[x, y] in GUI pixels from the top left");
    }
    if (action == "stick")
        return NeedPair(j, "at", "[x, y] from -1 to 1");
    if (action == "pad_down" || action == "pad_up")
        return Need(j, "button", &Json::is_string, "a gamepad button name");
    if (action == "focus") {
        for (const char* k : {"focused", "background"})
            if (std::string e = Need(j, k, &Json::is_boolean, "true or false"); !e.empty())
                return e;
        return {};
    }
    if (action == "screen") {
        if (!j.contains("size") || !IsScreenSize(j["size"]))
            return "expected \"size\": [width, height] in pixels, each from 1 to 16384";
        return {};
    }
    if (action == "safe_area") {
        if (!j.contains("insets") || !IsInsets(j["insets"]))
            return "expected \"insets\": [left, top, right, bottom] in pixels, each from 0 to "
                   "16384";
        return {};
    }
    if (action == "dt") {
        // Zero is allowed here, unlike in the config line: this delta is only handed to the frames
        // that follow and does not take part in working out the length of the run.
        if (!j.contains("dt") || !j["dt"].is_number() || !(j["dt"].get<double>() >= 0.0) ||
            j["dt"].get<double>() > 1.0 / 3.0 + 1e-9)
            return "expected \"dt\": a frame delta in seconds from 0 to 1/3";
        return {};
    }
    if (action == "config")
        return CheckConfig(j);
    if (action == "end")
        return {};
    return "unknown action '" + action +
           "' (key_down, key_up, key_tap, tilt, zone_press, zone_release, click, call, "
           "message, remove, touch_down, touch_move, touch_up, mouse, stick, pad_down, pad_up, "
           "focus, "
           "screen, safe_area, dt, config, end)";
}

constexpr size_t kMaxScriptLine = 1 << 20; // bytes: far beyond any line a recording writes

// Reads one line of `in` into `text` (without its end); false at the end of the file. A line
// longer than kMaxScriptLine stops there with `tooLong` set, so that a file with no line ends
// (a device, a binary file) is not read for ever.
bool ReadScriptLine(std::istream& in, std::string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    // Reading goes to the stream's buffer directly, so the flags of the stream itself do not
    // change. The return value is the only sign that the file has ended.
    std::streambuf* buffer = in.rdbuf();
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        if (c == '\n')
            return true;
        // The line end is looked for before the limit, so a line of exactly 1048576 bytes still
        // passes and one more byte is too many. The rest of such a line stays unread, so the
        // caller has to stop there.
        if (text.size() == kMaxScriptLine) {
            tooLong = true;
            return true;
        }
        text.push_back(static_cast<char>(c));
    }
    // A last line without a line end still counts. A blank line inside the file has returned true
    // above, so empty text here really means the end.
    return !text.empty();
}

} // namespace

// Reads and checks the whole script before any of it is applied. Events are appended to `out` in
// file order, and an error leaves those of the earlier lines there, so the list is of use only
// when the returned text is empty.
std::string ReadInputScript(const std::string& path, std::vector<InputEvent>& out) {
    std::error_code ec;
    // On Linux a directory can be opened as a file stream, so the open test below would not catch
    // it.
    if (std::filesystem::is_directory(path, ec))
        return path + ": is a directory, not an input script";
    std::ifstream in(path);
    if (!in)
        return path + ": cannot open the input script";
    std::string text;
    int lineNo = 0;
    for (bool tooLong = false; ReadScriptLine(in, text, tooLong);) {
        // Blank lines count too, so the number in a message matches the line an editor shows.
        ++lineNo;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (tooLong)
            return where + "a line longer than " + std::to_string(kMaxScriptLine >> 20) + " MiB";
        // Skips blank lines before they reach the parser, which would refuse them. The carriage
        // return is in the set for files with Windows line ends.
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // With exceptions turned off, bad JSON comes back as a discarded value, which is tested
        // next.
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return where + "expected one JSON object per line";
        if (const std::string deep = FindTooDeep(j); !deep.empty())
            return where + deep + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                   " levels";
        InputEvent e;
        e.line = lineNo;
        // A frame number takes precedence: when a line has both "frame" and "t", the time is
        // neither checked nor used.
        if (j.contains("frame")) {
            if (!IsInt(j["frame"]) || j["frame"].get<long>() < 1)
                return where + "\"frame\" must be a whole number from 1 to 2147483647";
            e.frame = j["frame"].get<long>();
        } else if (j.contains("t")) {
            if (!j["t"].is_number() || !(j["t"].get<double>() >= 0) ||
                !std::isfinite(j["t"].get<double>()))
                return where + "\"t\" must be a number of seconds from 0";
            e.time = j["t"].get<double>();
        } else {
            return where + "expected \"t\" (seconds) or \"frame\"";
        }
        if (!j.contains("do") || !j["do"].is_string())
            return where + "expected \"do\": the action";
        // Runs only after "do" is known to be a string, because CheckEvent reads it as one
        // straight away.
        if (std::string err = CheckEvent(j); !err.empty())
            return where + err;
        e.action = j["do"].get<std::string>();
        // The whole object is kept, since each action finds its own fields in it when it is
        // applied.
        e.data = j;
        out.push_back(std::move(e));
    }
    return {};
}

// Carries out one event that CheckEvent has passed; an unchecked event could throw here. It
// belongs between the input's beginFrame and the engine's runFrame, where Run calls it through
// ApplyDueEvents. "config" and "end" match no branch and do nothing, and "dt" is handled by the
// caller, which owns the frame delta.
void ApplyInputEvent(Engine& engine, const InputEvent& e) {
    Input& input = engine.input();
    const Json& j = e.data;
    if (e.action == "key_down") {
        input.keyDown(j["key"].get<std::string>());
    } else if (e.action == "key_up") {
        input.keyUp(j["key"].get<std::string>());
    } else if (e.action == "key_tap") {
        // Both halves of the tap reach the input before the same frame runs.
        input.keyDown(j["key"].get<std::string>());
        input.keyUp(j["key"].get<std::string>());
    } else if (e.action == "tilt") {
        input.setAcceleration(
            {j["g"][0].get<float>(), j["g"][1].get<float>(), j["g"][2].get<float>()});
    } else if (e.action == "zone_press" || e.action == "zone_release") {
        // One setter serves both actions: the comparison gives true for a press and false for a
        // release.
        input.setScriptedZone(j["zone"].get<int>(), e.action == "zone_press");
    } else if (e.action == "click") {
        input.queueClick(j["object"].get<std::string>());
    } else if (e.action == "touch_down" || e.action == "touch_move" || e.action == "touch_up") {
        const Vec2 at{j["at"][0].get<float>(), j["at"][1].get<float>()};
        const long id = j["id"].get<long>();
        if (e.action == "touch_down")
            input.fingerDown(id, at);
        else if (e.action == "touch_move")
            input.fingerMove(id, at);
        else
            input.fingerUp(id, at);
    } else if (e.action == "mouse") {
        input.setMouse({j["at"][0].get<float>(), j["at"][1].get<float>()}, j["inside"].get<bool>());
    } else if (e.action == "stick") {
        input.setLeftStick({j["at"][0].get<float>(), j["at"][1].get<float>()});
    } else if (e.action == "pad_down") {
        input.gamepadDown(j["button"].get<std::string>());
    } else if (e.action == "pad_up") {
        input.gamepadUp(j["button"].get<std::string>());
    } else if (e.action == "focus") {
        AppFocus& focus = engine.appFocus();
        focus.focused = j["focused"].get<bool>();
        focus.background = j["background"].get<bool>();
        // Events are applied before the frame they belong to, so the change is stamped with the
        // number of the frame about to run, the same "upcoming" number that ApplyDueEvents works
        // with.
        focus.changedFrame = engine.time().frameCount + 1;
    } else if (e.action == "screen") {
        engine.setScreenSize(j["size"][0].get<int>(), j["size"][1].get<int>());
    } else if (e.action == "safe_area") {
        engine.setSafeInsets(InsetsOf(j["insets"]));
    } else if (e.action == "call" || e.action == "message") {
        // Calls and messages act on the scene without passing through Input, so they are handed to
        // the recorder explicitly. This happens before the target is looked up, so one that finds
        // no object is noted as well.
        if (InputRecorder* recorder = engine.system<InputRecorder>())
            recorder->note(j, engine.time().frameCount + 1);
        const std::string path = j["object"].get<std::string>();
        Object* target = engine.scene() ? engine.scene()->find(path) : nullptr;
        if (!target) {
            // A missing object does not stop the run: the event is used up with a warning and is
            // not tried again in a later frame.
            Log::Warning("input script line " + std::to_string(e.line) + ": no object '" + path +
                         "'");
            return;
        }
        Value arg;
        // The result is not tested because CheckEvent has already converted the same value.
        // Without an argument, the default Value is passed on.
        if (j.contains("argument"))
            ValueFromJson(j["argument"], arg);
        const std::string error =
            e.action == "call" ? InvokeOperation(*target, j["component"].get<std::string>(),
                                                 j["operation"].get<std::string>(), arg)
                               : target->deliverMessage(j["message"].get<std::string>(), arg);
        if (!error.empty())
            Log::Error("input script line " + std::to_string(e.line) + ": " + error);
    } else if (e.action == "remove") {
        // Noted by hand for the same reason as a call: the removal goes straight to the scene.
        if (InputRecorder* recorder = engine.system<InputRecorder>())
            recorder->note(j, engine.time().frameCount + 1);
        if (Scene* scene = engine.scene())
            for (Object* o : scene->findAllWithTag(j["tag"].get<std::string>()))
                scene->destroy(o);
    }
}

// Reads the options from left to right and stops at the first bad one with its message. For an
// option that sets a single value, the last use wins, while --assets and --pref add to a list.
// Limits that depend on several options are checked after the loop, so the order on the command
// line does not matter to them.
std::string ParseRunOptions(int argc, char** argv, RunOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Holds option names only, since `value` steps over the argument it takes.
        // ApplyRecordedConfig and Run search this list to tell an option that was given from a
        // default that happens to be equal.
        o.given.push_back(a);
        // Takes the next argument whatever it looks like, so negative numbers and texts with
        // leading dashes can be values. It returns false only at the end of the command line.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return "--scene needs a scene name";
        } else if (a == "--frames") {
            if (!value(v) || !ParseLong(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames)
                return "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames);
        } else if (a == "--seconds") {
            if (!value(v) || !ParseDouble(v, o.seconds) || o.seconds < 0)
                return "--seconds needs a number of seconds from 0";
        } else if (a == "--dt") {
            // Longer frames would be capped by the engine, so game time would lag the run.
            double dt = 0;
            if (!value(v) || !ParseDouble(v, dt) || dt < kMinDt || dt > 1.0 / 3.0 + 1e-9)
                return "--dt needs a frame delta in seconds, at least 0.0001 and at most 1/3";
            o.dt = static_cast<float>(dt);
            // Makes a run with a window use this delta for its frames instead of the measured
            // time.
            o.fixedStep = true;
        } else if (a == "--seed") {
            long seed = 0;
            if (!value(v) || !ParseLong(v, seed) || seed < 0)
                return "--seed needs a whole number from 0";
            o.seed = static_cast<uint64_t>(seed);
        } else if (a == "--prefs") {
            if (!value(o.prefsPath))
                return "--prefs needs a file path";
        } else if (a == "--pref") {
            // The key must not be empty, but the value may be. Only the first '=' separates them,
            // so "a=b=c" is key "a" with the value "b=c".
            if (!value(v) || v.find('=') == std::string::npos || v.front() == '=')
                return "--pref needs KEY=VALUE";
            const std::string text = v.substr(v.find('=') + 1);
            // Digits are a whole number; one the store cannot hold is refused, not kept as text.
            const size_t digits = text.find_first_not_of("+-") == 1 ? 1 : 0;
            // One leading sign is passed over before the digits are looked at. "-12" is a number,
            // "12a" and "--5" stay text, and "3000000000" is refused because it is all digits but
            // does not fit an int.
            long n = 0;
            if (text.size() > digits &&
                text.find_first_not_of("0123456789", digits) == std::string::npos &&
                (!ParseLong(text, n) || !std::in_range<int>(n)))
                return "--pref " + Log::Cut(v) +
                       ": whole numbers run from -2147483648 to 2147483647";
            o.prefs.emplace_back(v.substr(0, v.find('=')), text);
        } else if (a == "--settings") {
            if (!value(o.settingsPath))
                return "--settings needs a file path";
        } else if (a == "--input") {
            if (!value(o.inputPath))
                return "--input needs a file path";
        } else if (a == "--dump") {
            if (!value(o.dumpPath))
                return "--dump needs a file path";
        } else if (a == "--assets") {
            if (!value(v))
                return "--assets needs a folder";
            o.assetFolders.push_back(v);
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath))
                return "--screenshot needs a file path";
        } else if (a == "--size") {
            long w = 0, h = 0;
            // A missing value and a value without an 'x' both end up as npos, so one test covers
            // them. "1280x720" splits into 1280 and 720; "x720" fails because its first part is
            // empty.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) ||
                !ParseLong(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384";
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--safe-area") {
            // Parsed into a local because ParseInsets may fill some edges before it fails.
            ScreenInsets insets;
            if (!value(v) || !ParseInsets(v, insets))
                return "--safe-area needs LEFT,TOP,RIGHT,BOTTOM: whole pixels from 0 to 16384";
            o.safeInsets = insets;
        } else if (a == "--record") {
            if (!value(o.recordPath))
                return "--record needs a file path";
        } else if (a == "--autopilot") {
            o.autopilot.enabled = true;
        } else if (a == "--autopilot-hover") {
            // Turns the autopilot on by itself, so --autopilot is not needed beside it. Giving
            // both in either order keeps evading off, as --autopilot does not touch that field.
            o.autopilot.enabled = true;
            o.autopilot.evade = false;
        } else if (a == "--mission") {
            if (!value(v) || !ParseMissions(v, o.autopilot))
                return "--mission needs a mission number from 1 to 30, a range A-B or \"all\"";
        } else if (a == "--mission-passes") {
            long passes = 0;
            if (!value(v) || !ParseLong(v, passes) || passes < 1 || passes > 10)
                return "--mission-passes needs a whole number from 1 to 10";
            o.autopilot.passes = static_cast<int>(passes);
        } else if (a == "--autopilot-seconds") {
            if (!value(v) || !ParseDouble(v, o.autopilot.seconds) || o.autopilot.seconds <= 0 ||
                o.autopilot.seconds > 86400.0)
                return "--autopilot-seconds needs a number of seconds, more than 0 and at most "
                       "86400";
        } else {
            return "unknown option '" + Log::Cut(a) + "'";
        }
    }
    // --frames is checked as it is read: only --seconds can ask for too many.
    if (AskedFrames(o) > static_cast<double>(kMaxFrames))
        return "--seconds needs a run of at most " + std::to_string(kMaxFrames) + " frames of --dt";
    // Catches --frames 0 and --seconds 0. The latter rounds -0.000001 up to negative zero, which
    // compares equal to 0.0. An open-ended run gives -1 and passes.
    if (!o.screenshotPath.empty() && AskedFrames(o) == 0.0)
        return "--screenshot needs a run of at least one frame";
    return {};
}

namespace {

// Reads up to three files in a fixed order: the shipped defaults, the player's own file, then the
// one named by --settings. The assets must already be found, because the shipped file is looked up
// through them. An error is returned only for the first and the last.
std::string LoadSettings(const RunOptions& o, const AssetPaths& assets, Settings& settings) {
    const std::string defaults = assets.resolve("settings.json");
    // No shipped file at all is not an error; only one that exists and cannot be loaded is.
    if (!defaults.empty())
        if (std::string e = settings.loadFile(defaults); !e.empty())
            return e;
    // A player's own file that went bad does not keep the game from starting: it is skipped
    // whole, with the error in the log. The shipped defaults and a file named by --settings
    // must be right.
    const std::string user = Settings::UserPath();
    std::error_code ec;
    if (!user.empty() && std::filesystem::is_regular_file(user, ec))
        if (std::string e = settings.loadFile(user); !e.empty())
            Log::Error(e + "; the file is skipped and the settings before it are kept");
    if (!o.settingsPath.empty())
        if (std::string e = settings.loadFile(o.settingsPath); !e.empty())
            return e;
    return {};
}

// Stores the --pref values in the order given. Run calls this after WriteRecordedPrefs, so a value
// from the command line replaces a recorded one under the same key.
void WritePrefs(Engine& engine, const RunOptions& o) {
    for (const auto& [key, value] : o.prefs) {
        long n = 0;
        // Text that reads as a whole number is stored as one, so "007" becomes the integer 7.
        // Everything else is kept as a string.
        if (ParseLong(value, n) && n >= INT32_MIN && n <= INT32_MAX)
            engine.prefs().writeInt(key, static_cast<int>(n));
        else
            engine.prefs().writeString(key, value);
    }
}

// A recording's first line sets what the replay starts from; options on the command line win.
void ApplyRecordedConfig(const Json& config, const std::vector<std::string>& given, RunOptions& o,
                         EngineConfig& engineConfig) {
    // Looks for the option's name instead of comparing values, so giving an option its default
    // value still beats the recording.
    auto givenOption = [&](const char* name) {
        return std::find(given.begin(), given.end(), name) != given.end();
    };
    if (!givenOption("--seed"))
        engineConfig.seed = config["seed"].get<uint64_t>();
    // This has to happen before Run works out the frame limit, because --seconds is divided by
    // this delta.
    if (!givenOption("--dt"))
        o.dt = config["dt"].get<float>();
    if (!givenOption("--scene"))
        o.scene = config["scene"].get<std::string>();
    if (!givenOption("--size")) {
        // The size goes straight to the engine's configuration, which Run has already filled from
        // the options by now.
        engineConfig.screenWidth = config["screen"][0].get<int>();
        engineConfig.screenHeight = config["screen"][1].get<int>();
        engineConfig.screenSizeGiven = true;
    }
    if (!givenOption("--safe-area") && config.contains("safeArea"))
        engineConfig.safeInsets = InsetsOf(config["safeArea"]);
    for (const auto& [key, value] : config["settings"].items())
        engineConfig.settings.set(key, value.get<std::string>());
    // The recorded store, in memory unless a store was named.
    if (!givenOption("--prefs"))
        engineConfig.prefsPath.clear();
}

// Puts the recorded values into the store through the running engine. CheckConfig has made sure
// that each entry holds either an int or a string, so the second branch needs no test.
void WriteRecordedPrefs(Engine& engine, const Json& config) {
    for (const Json& p : config["prefs"]) {
        if (p.contains("int"))
            engine.prefs().writeInt(p["key"].get<std::string>(), p["int"].get<int>());
        else
            engine.prefs().writeString(p["key"].get<std::string>(), p["string"].get<std::string>());
    }
}

// Prints the message on the error stream and returns the exit code for a run that failed, so
// callers can write "return Fail(...)".
int Fail(const std::string& message) {
    std::fprintf(stderr, "tiltstrike: %s\n", message.c_str());
    return 2;
}

// Applies every script event due before the coming frame, in file order; a line placed out of
// time order waits for its own time and holds up no other.
void ApplyDueEvents(Engine& engine, const std::vector<InputEvent>& script,
                    std::vector<bool>& applied, float& dt) {
    const double runTime = engine.time().unscaledTime;
    // An event for frame 10 is applied while frameCount is still 9, just before the tenth frame
    // runs.
    const long upcoming = engine.time().frameCount + 1;
    // A thousandth of a frame absorbs the rounding of summed float deltas.
    const double slack = dt * 1e-3;
    // The whole script is gone through before each frame, since its lines need not be in time
    // order. `applied` has one flag for each line at the same index, so an event happens once even
    // though it stays due from then on.
    for (size_t i = 0; i < script.size(); ++i) {
        const InputEvent& e = script[i];
        // A frame number of 0 or more means the line was placed by frame; otherwise its time
        // counts. Both tests accept a moment already past, so an event is applied late rather than
        // lost.
        const bool due = e.frame >= 0 ? upcoming >= e.frame : runTime + slack >= e.time;
        if (applied[i] || !due)
            continue;
        applied[i] = true;
        if (e.action == "dt")
            dt = e.data["dt"].get<float>();
        else
            ApplyInputEvent(engine, e);
    }
}

// The first line of the script with this action ("config" or "end" of a recording).
const InputEvent* RecordedEvent(const std::vector<InputEvent>& script, const char* action) {
    // The result points into the script, so the script must not be changed or destroyed while it
    // is in use. Null means there is no such line.
    for (const InputEvent& e : script)
        if (e.action == action)
            return &e;
    return nullptr;
}

int Run(int argc, char** argv);

} // namespace

int RunMain(int argc, char** argv) {
    // A fault in data must end the run with a message, never a crash.
    try {
        // Exceptions derived from std::exception that leave Run become a message and the failure
        // code.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(std::string("stopped on an error: ") + e.what());
    }
}

namespace {

// The last frame's immediate-mode drawing, its text left out: each quad's texture ("" for a
// plain colour), colour (RGBA) and bounding box [left, top, width, height] in GUI pixels from
// the top left, in drawing order.
Json DumpGui(Engine& engine) {
    Json quads = Json::array();
    for (const GuiQuad& q : Gui::Of(engine).drawList()) {
        if (q.texture == Gui::kFontTexture)
            continue;
        // Both limits start at the first corner and grow over the others, so the corners may come
        // in any order and a turned quad gets the box around it. Corners (10,20), (30,20), (30,50)
        // and (10,50) give the rectangle [10, 20, 20, 30].
        Vec2 low = q.corners[0], high = q.corners[0];
        for (const Vec2& corner : q.corners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        quads.push_back(
            Json{{"texture", std::string(q.texture)},
                 {"color", FieldCodec<Vec4>::write(q.color)},
                 {"rect", Json::array({low.x, low.y, high.x - low.x, high.y - low.y})}});
    }
    return quads;
}

// Frames the run lasts: --seconds of --dt, else --frames, else a recording's end; -1 for no limit.
long FrameLimit(const RunOptions& o, const std::vector<InputEvent>& script) {
    // Zero is a real limit here, a run without frames; only a negative answer means that neither
    // option was given.
    if (const double asked = AskedFrames(o); asked >= 0)
        return static_cast<long>(asked);
    if (const InputEvent* end = RecordedEvent(script, "end"))
        return end->frame;
    return -1;
}

// The order of the steps matters. Everything that shapes the configuration, including the recorded
// config line, comes before the engine is built from it. Stored values are written before the
// scene loads, so they are in place when it starts. The loop comes next, and then the dump and the
// errors that can only be known at the end.
int Run(int argc, char** argv) {
    RunOptions o;
    if (std::string e = ParseRunOptions(argc, argv, o); !e.empty())
        return Fail(e);
    if (!o.screenshotPath.empty())
        o.headless = false;

    EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seed;
    config.offline = o.offline;
    config.debug = o.debug;
    config.prefsPath = o.prefsPath.empty() ? Prefs::DefaultPath() : o.prefsPath;
    // The autopilot plays from a fresh store unless it is given one.
    if (o.autopilot.enabled && o.prefsPath.empty())
        config.prefsPath.clear();
    config.screenshotPath = o.screenshotPath;
    config.autopilot = o.autopilot;
    config.recordPath = o.recordPath;
    config.safeInsets = o.safeInsets;
    config.screenWidth = o.width;
    config.screenHeight = o.height;
    // Looks for the option itself, so a size equal to the default still counts as given.
    config.screenSizeGiven = std::find(o.given.begin(), o.given.end(), "--size") != o.given.end();
    // The variable's pointer is null when it is not set, and FindAssetRoots then skips that step.
    // The list is kept, as it is also logged below.
    std::vector<std::string> roots;
    if (std::string e =
            FindAssetRoots(o.assetFolders, std::getenv(kAssetsVariable), BinaryDir(), roots);
        !e.empty())
        return Fail(e);
    config.assets = AssetPaths(roots);
    if (std::string e = LoadSettings(o, config.assets, config.settings); !e.empty())
        return Fail(e);

    std::vector<InputEvent> script;
    if (!o.inputPath.empty())
        if (std::string e = ReadInputScript(o.inputPath, script); !e.empty())
            return Fail(e);
    // Points into `script`, which is left unchanged from here on, so the pointer stays good for
    // the stored values written after the engine is made.
    const InputEvent* recorded = RecordedEvent(script, "config");
    if (recorded)
        ApplyRecordedConfig(recorded->data, o.given, o, config);
    // Worked out only now because the recording may have replaced the delta that --seconds is
    // divided by.
    const long frameLimit = FrameLimit(o, script);
    // The picture is of the last frame the run will draw; an open-ended run shows its first.
    if (!o.screenshotPath.empty())
        config.screenshotFrame = frameLimit >= 0 ? frameLimit : 1;

    Engine engine(config);
    if (const std::string& e = WindowSystem::Of(engine).openError(); !e.empty())
        return Fail("cannot open the window: " + e);
    // A recording that cannot be written fails the run: at once, or at its end.
    const InputRecorder* recorder = engine.system<InputRecorder>();
    if (recorder && !recorder->error().empty())
        return Fail(recorder->error());
    if (recorded) {
        // Recorded values go in first and the --pref values after them, so that the command line
        // has the last word.
        WriteRecordedPrefs(engine, recorded->data);
        engine.input().setHasSensor(recorded->data["sensor"].get<bool>());
    }
    WritePrefs(engine, o);
    std::string folders;
    for (const std::string& root : roots)
        folders += (folders.empty() ? "" : ", ") + root;
    Log::Info("assets from " + folders);
    if (std::string e = engine.loadScene(o.scene); !e.empty())
        return Fail(e);

    std::vector<bool> applied(script.size(), false);
    // A copy of its own, because "dt" events change the delta while the run goes on.
    float scriptDt = o.dt;
    // Taken after the scene has loaded, so the first measured delta does not include the loading
    // time.
    auto last = std::chrono::steady_clock::now();
    // The limit is compared with the engine's own frame count. A limit of 0 runs no frame, and a
    // negative one leaves only a quit request to end the loop.
    while (!engine.quitRequested() && (frameLimit < 0 || engine.time().frameCount < frameLimit)) {
        // The input's new frame is opened before the script's events go in, so that they belong to
        // the frame run below.
        engine.input().beginFrame();
        ApplyDueEvents(engine, script, applied, scriptDt);
        float dt = scriptDt;
        if (!o.headless && !o.fixedStep) {
            // A windowed run without --dt follows the steady clock, which cannot jump when the
            // system time is set. The measured delta then replaces the script's.
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.runFrame(dt);
    }
    if (!o.dumpPath.empty()) {
        // Written before the screenshot and the recording are checked, so the dump is still there
        // when one of those fails the run.
        Json dump = DumpState(engine);
        dump["gui"] = DumpGui(engine);
        if (std::string e = WriteStateDump(dump, o.dumpPath); !e.empty())
            return Fail(e);
    }
    if (const std::string& e = WindowSystem::Of(engine).screenshotError(); !e.empty())
        return Fail(e);
    // Asked a second time because writing can also fail while the frames run, after the check made
    // at the start.
    if (recorder && !recorder->error().empty())
        return Fail(recorder->error());
    return engine.exitCode();
}

} // namespace

} // namespace ts
