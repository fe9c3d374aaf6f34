#pragma once
// The program's entry: command-line options, the headless runner and its input scripts.
//
//   tiltstrike [--headless] [--scene NAME] [--frames N | --seconds S] [--dt S] [--seed N]
//              [--prefs PATH] [--pref KEY=VALUE]... [--settings PATH] [--input FILE]
//              [--dump FILE] [--offline] [--debug] [--screenshot FILE] [--record FILE]
//              [--assets DIR]... [--size WIDTHxHEIGHT] [--safe-area LEFT,TOP,RIGHT,BOTTOM]
//              [--autopilot | --autopilot-hover] [--mission N | A-B | all]
//              [--autopilot-seconds S]
//
// Assets are searched in every --assets folder first, in the order given, then as AssetSearch.h
// says. --size is the window's size (headless: the screen's; 1280x720 by default). --safe-area
// fixes the pixels along each edge that a notch or rounded corners cover (a
// simulated phone); without it a window asks the platform.
// --seconds counts run time like the scripts' "t" (frames times --dt), so a paused game ends
// too; --dt is at most 1/3 s, the engine's cap on a frame. A windowed run measures its frames
// on the clock unless --dt is given: then every frame is that long, so a screenshot of frame N
// shows the same moment of the game however slowly the machine draws. A bad option, scene, script
// or settings file ends the run with "tiltstrike: <what>" on standard error and exit code 2.
//
// An input script has one JSON object per line, applied at the first frame whose start is at
// or after its time: "t" in seconds of run time (frames times the delta, so it runs on while
// the game is paused) or "frame" (1 is the first frame); lines need not be in time order, and
// lines due at the same frame apply in file order. "do" is one of:
//   {"do": "key_down" | "key_up" | "key_tap", "key": "Escape"}
//   {"do": "tilt", "g": [x, y, z]}
//   {"do": "zone_press" | "zone_release", "zone": 2}
//   {"do": "click", "object": "Canvas/MainMenu/Play"}
//   {"do": "call", "object": "Canvas", "component": "AllGUI", "operation": "SelectLevel",
//    "argument": 3}
//   {"do": "message", "object": "Mission 1/Truck 3", "message": "SetDamage", "argument": 25}
// and, as a recording (--record) writes them:
//   {"do": "touch_down" | "touch_move" | "touch_up", "id": 3, "at": [x, y]}   GUI pixels
//   {"do": "mouse", "at": [x, y], "inside": true}    {"do": "stick", "at": [x, y]}
//   {"do": "pad_down" | "pad_up", "button": "a"}    {"do": "screen", "size": [w, h]}
//   {"do": "focus", "focused": false, "background": false}
//   {"do": "dt", "dt": 0.0167}       the frame delta from this frame on
//   {"do": "config", ...}            seed, dt, scene, screen, sensor, settings and stored
//                                    preferences the replay starts from (options given win)
//   {"do": "end"}                    the last frame: the replay stops there
// "call" and "message" take an optional "argument"; "message" is delivered as a sender in the
// game would, to every component of the object that answers it. A missing object is a warning,
// an unanswered message, operation or argument of the wrong kind an error, each naming the line.

#include "engine/Engine.h"
#include "engine/FieldCodec.h"

#include <optional>
#include <string>
#include <vector>

namespace ts {

class Engine;

struct InputEvent {
    double time = 0.0; // run seconds, or
    long frame = -1;   // frame number (when >= 0)
    std::string action;
    Json data;
    int line = 0;
};

// Reads an input script. Returns an error naming the file, the line and what was expected.
std::string ReadInputScript(const std::string& path, std::vector<InputEvent>& out);
// Applies one event to the engine (the frame has not run yet).
void ApplyInputEvent(Engine& engine, const InputEvent& event);

struct RunOptions {
    bool headless = false;
    std::string scene = "main menu";
    long frames = -1;
    double seconds = -1.0;
    float dt = 1.0f / 60.0f;
    bool fixedStep = false; // --dt given: windowed frames are dt long too
    uint64_t seed = 1;
    std::string prefsPath;
    std::vector<std::pair<std::string, std::string>> prefs;
    std::string settingsPath;
    std::string inputPath;
    std::string dumpPath;
    bool offline = false;
    bool debug = false; // draw the debug overlays (patrol routes)
    std::string screenshotPath;
    std::vector<std::string> assetFolders; // searched first, in this order
    std::string recordPath;
    std::optional<ScreenInsets> safeInsets;
    int width = 1280, height = 720; // --size
    AutopilotRequest autopilot;
    std::vector<std::string> given; // every argument as given, for a replay's config line
};

// Parses the command line; returns an error text, empty on success.
std::string ParseRunOptions(int argc, char** argv, RunOptions& out);

// The whole program: returns the process exit code.
int RunMain(int argc, char** argv);

} // namespace ts
