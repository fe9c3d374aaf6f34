#pragma once
// Helpers of the engine core's tests: an engine over tests/fixtures/core, a probe component
// that writes every moment it sees to a trace, and a runner for the built game binary.

#include "TestKit.h"
#include "engine/Assets.h"
#include "engine/Binding.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "engine/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ts::test {

// tests/fixtures/core: scenes/ and templates/ of the core's tests.
std::string CoreFixtures();

// Moments seen by probes, as "label:moment", oldest first.
std::vector<std::string>& Trace();
// The trace lines that start with `label:`, without the label.
std::vector<std::string> TraceOf(const std::string& label);

// A component that notes each moment and each answered message in the trace, and runs what a
// test asked for at a moment (Actions()["A:update"] runs in A's update).
class CoreProbe : public Component {
public:
    std::string label = "probe";
    int amount = 0;
    float speed = 1.0f;
    bool flag = false;
    Ref<Object> target;
    std::vector<Ref<Object>> route;
    Ref<CoreProbe> partner;
    Template spawnable;
    Binding action;
    int moments = 0; // moments and messages noted so far: run-time state, dumped only

    static std::map<std::string, std::function<void(CoreProbe&)>>& Actions();

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    // Messages (an argument of each kind) and a plain operation.
    void Ping() { note("Ping"); }
    void SetDamage(int value) { note("SetDamage " + std::to_string(value)); }
    void Scale(float factor) { note("Scale " + std::to_string(factor)); }
    void Rename(std::string name) { note("Rename " + name); }
    void Flip(bool on) { note(on ? "Flip on" : "Flip off"); }
    // An operation that returns a timed sequence: "tick N" once a second, three times.
    Sequence Countdown();

    void note(const std::string& moment);
};

// A test over a fresh headless engine with the empty fixture scene loaded.
class CoreTest : public ::testing::Test {
public:
    CoreTest();
    ~CoreTest() override;

    // Builds a scene document ({"objects": [...]}) into the loaded scene and wakes it.
    std::vector<Object*> build(const std::string& jsonText);
    // Builds one object and returns it.
    Object* buildOne(const std::string& objectJson);
    CoreProbe* probe(Object* o) const { return o->getComponent<CoreProbe>(); }
    Scene& scene() const { return *engine->scene(); }
    // Runs `count` frames of `dt` seconds.
    void frames(int count, float dt = 1.0f / 60.0f);

    std::unique_ptr<Engine> engine;
};

// The engine configuration the core's tests use: headless, prefs in memory, fixture assets.
EngineConfig CoreConfig();

// A fresh empty directory under the system's temporary directory, removed when the test
// process ends.
std::string TempDir();
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

// One run of the built game binary: its exit code and its standard output and error.
struct GameRun {
    int exitCode = -1;
    std::string output;
};
// Runs the game `binary` with `args` (each passed as one argument), its data and config homes
// in `home` and no extra asset folders from the environment.
GameRun RunGame(const std::vector<std::string>& args, const std::string& home,
                const std::string& binary = TS_BINARY);
// Runs the game like RunGame, in a window on a virtual display (xvfb-run) of `screen`
// (WIDTHxHEIGHTxDEPTH); the exit code is the game's.
GameRun RunGameInWindow(std::vector<std::string> args, const std::string& home,
                        const std::string& screen = "1280x720x24");
// Runs the game with `args` and "--dump <home>/dump.json", expects exit code 0, and returns the
// dump (a discarded JSON value, with a test failure, when none was written).
Json RunForDump(std::vector<std::string> args, const std::string& home);

} // namespace ts::test
