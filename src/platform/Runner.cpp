/*
 * Runs the program from its command line. Options, settings and the optional input script are read
 * and checked before the engine is built, so a bad one ends the run early with a message. The
 * parsing and loading functions return an empty string on success and the error text otherwise.
 * Run() then loads the scene and repeats one cycle: clear the input edges, apply the script events
 * that are due, run a frame. A state dump, if asked for, follows the last frame.
 */
#include "platform/Runner.h"

#include "platform/Binding.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/WindowSystem.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace ts {

namespace {

// The whole text must be used up: "12" passes, while "12x" stops after two characters and fails.
// Text that is no number or is out of range makes stol throw, which becomes false. After a failure
// `out` may already have changed.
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
        // stod also reads "inf" and "nan"; a NaN would slip through a caller's check such as `<
        // 0`, so both are refused here.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// `is` points to one of Json's own type tests, so the same helper serves strings and integers. An
// empty result means the key is there with the right type.
std::string Need(const Json& j, const char* key, bool (Json::*is)() const, const char* what) {
    if (!j.contains(key) || !(j[key].*is)())
        return std::string("expected \"") + key + "\": " + what;
    return {};
}

// Expects "do" to be a string already. It checks the fields that ApplyInputEvent() later reads
// without checking, so a new action needs a branch in both functions.
std::string CheckEvent(const Json& j) {
    const std::string action = j["do"].get<std::string>();
    if (action == "key_down" || action == "key_up" || action == "key_tap")
        return Need(j, "key", &Json::is_string, "a key name");
    if (action == "tilt") {
        if (!j.contains("g") || !j["g"].is_array() || j["g"].size() != 3)
            return "expected \"g\": [x, y, z] in units of g";
        for (const auto& v : j["g"])
            if (!v.is_number())
                return "expected \"g\": [x, y, z] in units of g";
        return {};
    }
    if (action == "zone_press" || action == "zone_release")
        return Need(j, "zone", &Json::is_number_integer, "a zone index");
    if (action == "click")
        return Need(j, "object", &Json::is_string, "the path of a UI object");
    if (action == "call") {
        for (const char* k : {"object", "component", "operation"})
            if (std::string e = Need(j, k, &Json::is_string, "a string"); !e.empty())
                return e;
        // The converted value is thrown away; the conversion runs only to find out now whether it
        // will work when the event is applied.
        Value v;
        if (j.contains("argument") && !ValueFromJson(j["argument"], v))
            return "\"argument\" must be null, a boolean, a number or a string";
        return {};
    }
    return "unknown action '" + action +
           "' (key_down, key_up, key_tap, tilt, zone_press, zone_release, click, call)";
}

} // namespace

// Stops at the first bad line; the events read before it are already in `out` by then.
std::string ReadInputScript(const std::string& path, std::vector<InputEvent>& out) {
    std::ifstream in(path);
    if (!in)
        return path + ": cannot open the input script";
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        // Counted before blank lines are skipped, so that messages give the line number an editor
        // shows.
        ++lineNo;
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        // With exceptions turned off, a syntax error comes back as a discarded value and can be
        // reported with its file and line.
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return where + "expected one JSON object per line";
        InputEvent e;
        e.line = lineNo;
        // A line with both keys is scheduled by its frame, and its "t" is not looked at.
        if (j.contains("frame")) {
            if (!j["frame"].is_number_integer() || j["frame"].get<long>() < 1)
                return where + "\"frame\" must be a whole number from 1";
            e.frame = j["frame"].get<long>();
        } else if (j.contains("t")) {
            if (!j["t"].is_number() || j["t"].get<double>() < 0)
                return where + "\"t\" must be a number of seconds from 0";
            e.time = j["t"].get<double>();
        } else {
            return where + "expected \"t\" (seconds) or \"frame\"";
        }
        if (!j.contains("do") || !j["do"].is_string())
            return where + "expected \"do\": the action";
        if (std::string err = CheckEvent(j); !err.empty())
            return where + err;
        e.action = j["do"].get<std::string>();
        e.data = j;
        out.push_back(std::move(e));
    }
    return {};
}

void ApplyInputEvent(Engine& engine, const InputEvent& e) {
    Input& input = engine.input();
    const Json& j = e.data;
    if (e.action == "key_down") {
        input.keyDown(j["key"].get<std::string>());
    } else if (e.action == "key_up") {
        input.keyUp(j["key"].get<std::string>());
    } else if (e.action == "key_tap") {
        // For a key that was up, the frame sees both the press and the release, but keyHeld() is
        // already false.
        input.keyDown(j["key"].get<std::string>());
        input.keyUp(j["key"].get<std::string>());
    } else if (e.action == "tilt") {
        input.setAcceleration(
            {j["g"][0].get<float>(), j["g"][1].get<float>(), j["g"][2].get<float>()});
    } else if (e.action == "zone_press" || e.action == "zone_release") {
        input.setScriptedZone(j["zone"].get<int>(), e.action == "zone_press");
    } else if (e.action == "click") {
        input.queueClick(j["object"].get<std::string>());
    } else if (e.action == "call") {
        const std::string path = j["object"].get<std::string>();
        // A missing scene is handled like an unknown path: the event is dropped with a warning and
        // the run goes on.
        Object* target = engine.scene() ? engine.scene()->find(path) : nullptr;
        if (!target) {
            Log::Warning("input script line " + std::to_string(e.line) + ": no object '" + path +
                         "'");
            return;
        }
        // Stays a default Value when the line has no "argument".
        Value arg;
        if (j.contains("argument"))
            ValueFromJson(j["argument"], arg);
        const std::string error = InvokeOperation(*target, j["component"].get<std::string>(),
                                                  j["operation"].get<std::string>(), arg);
        if (!error.empty())
            Log::Error("input script line " + std::to_string(e.line) + ": " + error);
    }
}

// A repeated option overwrites the earlier one, except --pref, which adds another entry. Parsing
// stops at the first error, with the options before it already stored in `o`.
std::string ParseRunOptions(int argc, char** argv, RunOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so "--scene
        // --offline" asks for a scene called "--offline".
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
        } else if (a == "--scene") {
            if (!value(o.scene))
                return "--scene needs a scene name";
        } else if (a == "--frames") {
            if (!value(v) || !ParseLong(v, o.frames) || o.frames < 0)
                return "--frames needs a whole number from 0";
        } else if (a == "--seconds") {
            if (!value(v) || !ParseDouble(v, o.seconds) || o.seconds < 0)
                return "--seconds needs a number of seconds from 0";
        } else if (a == "--dt") {
            // Longer frames would be capped by the engine, so game time would lag the run.
            double dt = 0;
            // The small margin admits a third that was rounded up, such as 0.3333333334.
            if (!value(v) || !ParseDouble(v, dt) || dt <= 0 || dt > 1.0 / 3.0 + 1e-9)
                return "--dt needs a frame delta in seconds, more than 0 and at most 1/3";
            o.dt = static_cast<float>(dt);
            // Makes a windowed run use this delta too, instead of the clock.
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
            // The search comes first because it also turns away an empty value, on which front()
            // must not be called.
            if (!value(v) || v.find('=') == std::string::npos || v.front() == '=')
                return "--pref needs KEY=VALUE";
            // Splits at the first '=', so the value may hold more of them: "a=b=c" gives the key
            // "a" and the value "b=c".
            o.prefs.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
        } else if (a == "--settings") {
            if (!value(o.settingsPath))
                return "--settings needs a file path";
        } else if (a == "--input") {
            if (!value(o.inputPath))
                return "--input needs a file path";
        } else if (a == "--dump") {
            if (!value(o.dumpPath))
                return "--dump needs a file path";
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath))
                return "--screenshot needs a file path";
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return {};
}

namespace {

// Loads the default file, the user's file and the one from --settings, in that order. The first
// two are skipped when absent, while a file named on the command line is always tried. The first
// error ends the loading.
std::string LoadSettings(const RunOptions& o, Settings& settings) {
    const AssetPaths assets;
    const std::string defaults = assets.resolve("settings.json");
    if (!defaults.empty())
        if (std::string e = settings.loadFile(defaults); !e.empty())
            return e;
    const std::string user = Settings::UserPath();
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (!user.empty() && std::filesystem::is_regular_file(user, ec))
        if (std::string e = settings.loadFile(user); !e.empty())
            return e;
    if (!o.settingsPath.empty())
        if (std::string e = settings.loadFile(o.settingsPath); !e.empty())
            return e;
    return {};
}

void WritePrefs(Engine& engine, const RunOptions& o) {
    for (const auto& [key, value] : o.prefs) {
        long n = 0;
        // Whole numbers that fit 32 bits are stored as integers, the rest as text: "7" becomes an
        // integer, while "7.5" and "3000000000" stay strings.
        if (ParseLong(value, n) && n >= INT32_MIN && n <= INT32_MAX)
            engine.prefs().writeInt(key, static_cast<int>(n));
        else
            engine.prefs().writeString(key, value);
    }
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tiltstrike: %s\n", message.c_str());
    return 2;
}

// Applies every script event due before the coming frame, in file order; a line placed out of
// time order waits for its own time and holds up no other.
void ApplyDueEvents(Engine& engine, const std::vector<InputEvent>& script,
                    std::vector<bool>& applied, float dt) {
    const double runTime = engine.time().unscaledTime;
    // Scripts count frames from 1: while frameCount is 0 the coming frame is 1, so an event for
    // frame 1 is applied before it runs.
    const long upcoming = engine.time().frameCount + 1;
    // A thousandth of a frame absorbs the rounding of summed float deltas.
    const double slack = dt * 1e-3;
    for (size_t i = 0; i < script.size(); ++i) {
        const InputEvent& e = script[i];
        // A time between two frames waits for the later one: with frames of 0.02 s, an event at
        // 0.05 is not due at 0.04 and is applied at 0.06.
        const bool due = e.frame >= 0 ? upcoming >= e.frame : runTime + slack >= e.time;
        if (applied[i] || !due)
            continue;
        // Keeps the event from being applied again, since it stays due in every later frame.
        applied[i] = true;
        ApplyInputEvent(engine, e);
    }
}

int Run(int argc, char** argv);

} // namespace

int RunMain(int argc, char** argv) {
    // A fault in data must end the run with a message, never a crash.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(std::string("stopped on an error: ") + e.what());
    }
}

namespace {

int Run(int argc, char** argv) {
    RunOptions o;
    if (std::string e = ParseRunOptions(argc, argv, o); !e.empty())
        return Fail(e);
    // A screenshot overrides --headless, and must do so before the flag is copied into the config.
    if (!o.screenshotPath.empty())
        o.headless = false;

    EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seed;
    config.offline = o.offline;
    config.prefsPath = o.prefsPath.empty() ? Prefs::DefaultPath() : o.prefsPath;
    config.screenshotPath = o.screenshotPath;
    // With --frames 120 the picture is of frame 120; with no frame limit it is of frame 1.
    if (!o.screenshotPath.empty())
        config.screenshotFrame = o.frames >= 0 ? o.frames : 1;
    if (std::string e = LoadSettings(o, config.settings); !e.empty())
        return Fail(e);

    std::vector<InputEvent> script;
    if (!o.inputPath.empty())
        if (std::string e = ReadInputScript(o.inputPath, script); !e.empty())
            return Fail(e);

    Engine engine(config);
    if (const std::string& e = WindowSystem::Of(engine).openError(); !e.empty())
        return Fail("cannot open the window: " + e);
    // Done before the scene loads, so whatever reads preferences while loading finds the values
    // from the command line.
    WritePrefs(engine, o);
    if (std::string e = engine.loadScene(o.scene); !e.empty())
        return Fail(e);

    long frameLimit = o.frames;
    // Takes the place of any --frames limit. Rounding up runs the last, partly needed frame: 1
    // second at a delta of 0.3 gives 4 frames.
    if (o.seconds >= 0)
        frameLimit = static_cast<long>(std::ceil(o.seconds / o.dt - 1e-6));
    std::vector<bool> applied(script.size(), false);
    // Read after the scene has loaded, so the loading time does not count towards the first
    // frame's delta.
    auto last = std::chrono::steady_clock::now();
    // A negative limit runs until something asks to quit. A limit of 0 runs no frame, yet the dump
    // below is still written.
    while (!engine.quitRequested() && (frameLimit < 0 || engine.time().frameCount < frameLimit)) {
        // Must come before the script events, or their presses would be cleared before the frame
        // could see them.
        engine.input().beginFrame();
        ApplyDueEvents(engine, script, applied, o.dt);
        float dt = o.dt;
        // Only a windowed run without --dt follows the clock; the others advance by the same delta
        // each frame, so scripted times fall on the same frames every run.
        if (!o.headless && !o.fixedStep) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.runFrame(dt);
    }
    // A dump that cannot be written fails the whole run, even though its frames have finished.
    if (!o.dumpPath.empty())
        if (std::string e = WriteStateDump(engine, o.dumpPath); !e.empty())
            return Fail(e);
    return 0;
}

} // namespace

} // namespace ts
