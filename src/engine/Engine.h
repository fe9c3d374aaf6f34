#pragma once
// The engine: time, the loaded scene, the frame order and the services components reach
// through `engine()`.
//
// Frame order (runFrame):
//   1. input          the host has filled Input before the call
//   2. systems        EngineSystem::beginFrame (HTTP completions, adverts, audio clocks)
//   3. physics        zero or more fixed steps of 0.02 s of scaled time; each runs pending
//                     starts, every fixedUpdate, the physics world step and its contact events
//   4. frame hooks    pending starts, then every update
//   5. sequences      timed sequences whose wait is over
//   6. GUI pass       EngineSystem::beginGui, every onGUI, EngineSystem::endGui
//   7. end of frame   due and requested destructions, removals, then a requested scene load,
//                     then EngineSystem::endFrame (drawing happens here)
// The frame delta is capped at 1/3 s; a time scale of 0 stops scaled time and physics steps.

#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace ts {

class Engine;
class Scene;
class TemplateLibrary;

struct Time {
    double time = 0.0;         // scaled game time since the program started, seconds
    double unscaledTime = 0.0; // real frame time since the program started, seconds
    float deltaTime = 0.0f;    // scaled duration of this frame, seconds
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f; // duration of one physics step, seconds
    float timeScale = 1.0f;       // 0 stops game time and physics steps
    float maximumDeltaTime = 1.0f / 3.0f;
    long frameCount = 0;           // frames run so far
    double fixedAccumulator = 0.0; // scaled time not yet consumed by physics steps
};

// What `--autopilot` asks of the game's autopilot, which plays missions through the player's
// own inputs (the accelerometer vector and the touch zones); the engine only carries it.
struct AutopilotRequest {
    bool enabled = false;
    int firstMission = 1;   // mission number 1 to 30
    int lastMission = 1;    // played one after another through the menu, up to this one
    int passes = 1;         // times the whole range is played, 1 to 10
    double seconds = 900.0; // game-time limit of each mission, seconds
    bool evade = true;      // false: hover where it is and never evade (a test of defeat)
};

// Pixels along each edge of the screen that a notch, rounded corners or the system's bars cover,
// so the player cannot see or reach them whole.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct EngineConfig {
    bool headless = true;
    std::string prefsPath; // empty: in memory
    uint64_t seed = 1;
    bool offline = false;   // network reachability forced off
    int screenWidth = 1280; // pixels (headless; a window reports its own)
    int screenHeight = 720;
    // The size was asked for (--size, a recording): a window opens at it, not at the size and
    // fullscreen state the player left it in.
    bool screenSizeGiven = false;
    std::string screenshotPath; // write a PNG of frame `screenshotFrame`
    long screenshotFrame = -1;
    AssetPaths assets;
    Settings settings;  // operator settings, already read by the host
    bool debug = false; // debug overlays (patrol routes) are drawn (the runner's --debug)
    AutopilotRequest autopilot;
    std::string recordPath; // write every input that reaches the game here as an input script
    // Fixed safe-area insets (the runner's --safe-area, a simulated notch); unset: the window's.
    std::optional<ScreenInsets> safeInsets;
};

// Whether the player can see and reach the game, written by the window from SDL's window and
// app events (always focused and in the foreground headless). The flow pauses a mission when
// focus is lost; audio pauses while the app is in the background.
struct AppFocus {
    bool focused = true;     // the window has the keyboard focus
    bool background = false; // the app went to the background (phones)
    long changedFrame = -1;  // frame number of the last change, -1 never changed
};

// A service that takes part in the frame (audio, HTTP, adverts, window, GUI...). Systems are
// registered with TS_SYSTEM next to their class and created with every Engine, by priority.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After input, before the physics steps.
    virtual void beginFrame() {}
    // Around the components' GUI pass.
    virtual void beginGui() {}
    virtual void endGui() {}
    // After destructions and any scene load; the window draws and presents here.
    virtual void endFrame() {}
    // A new scene has been made current (before its objects wake).
    virtual void sceneLoaded(Scene& scene) {}
};

class SystemRegistry {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;
    struct Entry {
        std::string name;
        int priority;
        std::type_index type;
        Factory create;
    };
    static SystemRegistry& Get();
    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

template <class T>
struct SystemRegistrar {
    SystemRegistrar(const char* name, int priority) {
        SystemRegistry::Get().add({name, priority, std::type_index(typeid(T)),
                                   [](Engine& e) { return std::make_unique<T>(e); }});
    }
};

// Registers an EngineSystem class (constructor taking Engine&); lower priorities run first.
#define TS_SYSTEM(Class, priority)                                                                 \
    static const ::ts::SystemRegistrar<Class> tsSystem_##Class(#Class, priority)

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- services ---
    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Prefs& prefs() { return *prefs_; }
    Settings& settings() { return settings_; }
    Random& random() { return random_; }
    const AssetPaths& assets() const { return config_.assets; }
    TemplateLibrary& templates() { return *templates_; }
    // The system of type T, or nullptr when none is registered.
    template <class T>
    T* system() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Screen size in pixels: the window's drawable size, or the configured size headless.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // The edges of the screen outside its safe area, in pixels: the configured insets, else what
    // the window learns from the platform (none headless).
    const ScreenInsets& safeInsets() const { return safeInsets_; }
    void setSafeInsets(const ScreenInsets& insets) { safeInsets_ = insets; }

    // --- scenes ---
    // The loaded scene (never null after a successful load).
    Scene* scene() const { return scene_.get(); }
    const std::string& sceneName() const;
    // Loads assets/scenes/<name>.json now: builds every object, wakes and enables them all,
    // then starts them all. Returns an error (and keeps the current scene).
    // Called during a frame (from a hook), it only requests the load for the frame's end.
    std::string loadScene(const std::string& name);
    // Loads a scene after the current frame.
    void requestLoadScene(const std::string& name) { pendingScene_ = name; }
    // Why the last requested load failed (the current scene stayed); empty once a scene loads.
    const std::string& requestedLoadError() const { return requestedLoadError_; }
    // True when `name` is a plain scene name (no path separator, no "..").
    static bool IsValidSceneName(const std::string& name);

    // --- frames ---
    // Runs one frame of `unscaledDelta` seconds (capped at maximumDeltaTime; not finite: 0).
    void runFrame(float unscaledDelta);
    // Sets the global time scale; negative or not-a-number values stop time (0).
    void setTimeScale(float scale);

    // --- application ---
    // Ends the program after this frame with `exitCode` (0: success).
    void quit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    // Frames per second the window paces to; 0 or less runs unpaced (benchmarks).
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    // Window focus and background state; the window system writes it.
    const AppFocus& appFocus() const { return appFocus_; }
    AppFocus& appFocus() { return appFocus_; }

private:
    void runFixedSteps();
    void applySceneRequest();

    EngineConfig config_;
    Time time_;
    Input input_;
    Settings settings_;
    Random random_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, EngineSystem*> systemsByType_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    std::string requestedLoadError_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool inFrame_ = false;
    int targetFrameRate_ = 60;
    AppFocus appFocus_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    ScreenInsets safeInsets_;
};

} // namespace ts
