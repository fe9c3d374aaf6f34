#pragma once
// Records everything that reaches the game as an input script that the headless runner replays
// to the same state (`tiltstrike --record FILE`, replayed with `--input FILE`).
//
// The script opens with a "config" line (seed, first frame delta, scene, screen size and safe
// area, sensor, operator settings and the stored preferences the run began with), then each
// frame's raw input in the runner's own actions ("frame" N: applied before frame N), a
// "safe_area" line wherever the safe area changes, a "dt" line wherever the frame delta changes (a
// window's variable frame times are the deltas the game used), and an "end" line with the last
// frame. Calls and messages applied by a script or the autopilot reach it through note().

#include "engine/Engine.h"
#include "engine/FieldCodec.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace ts {

class InputRecorder : public EngineSystem {
public:
    explicit InputRecorder(Engine& engine);
    // Writes the "end" line.
    ~InputRecorder() override;

    // Diffs this frame's input against the state at the end of the last frame and writes it.
    void beginFrame() override;
    // Keeps the state the frame ended with (tilt emulation has written the accelerometer).
    void endFrame() override;
    // Records a script line applied directly to the game ("call", "message") before `frame`.
    void note(const Json& line, long frame);
    // Whether a file is being written.
    bool recording() const { return out_.is_open(); }
    // Why the recording asked for could not be written (opened, or written in full); empty
    // while it is written or when none was asked.
    const std::string& error() const { return error_; }

private:
    struct Snapshot {
        Vec3 acceleration{0.0f, 0.0f, -1.0f};
        std::vector<Finger> fingers;
        Vec2 mouse{0.0f};
        bool mouseInside = false;
        Vec2 stick{0.0f};
        std::set<std::string> pad;
        std::set<int> zones;
        AppFocus focus;
        int screenWidth = 0;
        int screenHeight = 0;
        ScreenInsets insets;
    };

    void writeConfig();
    void writeKeys(const Input& input);
    void writeFingers(const Input& input);
    void writePointerAndPad(const Input& input);
    void writeZonesAndClicks(const Input& input);
    void writeFrameState();
    void write(Json line);

    Engine& engine_;
    std::ofstream out_;
    bool started_ = false;
    float dt_ = 0.0f;
    long frame_ = 0;
    Snapshot last_;
    std::vector<Json> early_; // notes of frame 1, written after the config line
    std::string error_;
};

} // namespace ts
