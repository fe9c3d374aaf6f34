#pragma once
// The window: an SDL2 window with an OpenGL ES 3.0 context, its event pump and the frame's
// drawing, screenshot and pacing. Headless it opens nothing and draws nothing, but still
// reads each scene's environment and the model files, so every query answers.
//
// Sections: lifecycle · queries · frame hooks.
// Events reach ts::Input as SDL names them: keys by SDL_GetKeyName, fingers and the mouse
// (finger -1 while its left button is held) in GUI pixels from the top left of the drawable,
// the first game controller's left stick in [-1, 1] and its buttons by
// SDL_GameControllerGetStringForButton, and an accelerometer (when the device has one) in units
// of g. Focus and background changes go to Engine::appFocus(); closing the window quits.
// F11 toggles fullscreen. The window opens at the size and fullscreen state the player left it
// in (kept in the preference store), unless a size was asked for (EngineConfig::screenSizeGiven).
// In a browser (WindowSystemWeb.cpp) the window is a WebGL 2 context
// on the page's canvas and the page's events are turned into the same names.

#include "engine/Engine.h"
#include "geometry/Model.h"
#include "render/RenderEnvironment.h"

#include <memory>
#include <string>

namespace ts {

class Prefs;

class WindowSystem : public EngineSystem {
public:
    // --- lifecycle ---
    // Opens the window unless the engine is headless; a window that cannot open is logged,
    // kept in openError() and quits the engine.
    explicit WindowSystem(Engine& engine);
    ~WindowSystem() override;

    // The engine's window system.
    static WindowSystem& Of(Engine& engine);

    // --- the window the player left ---
    // Preference keys: the windowed size in window coordinates, and fullscreen (0 or 1).
    static constexpr const char* kWidthKey = "WindowWidth";
    static constexpr const char* kHeightKey = "WindowHeight";
    static constexpr const char* kFullscreenKey = "Fullscreen";
    static constexpr int kMinWidth = 480, kMinHeight = 320, kMaxSide = 16384;
    struct Size {
        int width = 0, height = 0;
    };
    // The size to open at: the stored one when both keys hold a size from the minimum up to
    // `display` (the display's usable size), else `fallback`.
    static Size StoredSize(const Prefs& prefs, Size fallback, Size display);

    // --- queries ---
    // True when a window with a working renderer is open.
    bool hasWindow() const;
    // Why the window asked for could not be opened (SDL's or the renderer's words); empty
    // when it opened or none was asked for.
    const std::string& openError() const { return openError_; }
    // Why the screenshot asked for could not be written; empty when it was or none was asked.
    const std::string& screenshotError() const { return screenshotError_; }
    // The loaded scene's environment (defaults until a scene is loaded, or when it has errors).
    const Environment& environment() const { return environment_; }
    // Model files, read once (headless too).
    ModelLibrary& models() { return models_; }
    // Draw calls of the last drawn frame; 0 headless.
    int drawCalls() const;
    // The renderer's quality. With the operator setting "renderQuality" at "auto" (or unset)
    // the window draws its first frames at medium, measures them and then settles on low,
    // medium or high for the rest of the run; "low", "medium" or "high" fix it.
    RenderQuality quality() const;
    // Fixes the quality from the next frame on (benchmarks, tests); ends the measuring.
    void setQuality(RenderQuality quality);

    // --- frame hooks ---
    // Pumps the window's events into Input and takes the drawable size as the screen size, and
    // the display's usable bounds as the safe area (unless the configuration fixes it).
    void beginFrame() override;
    // Draws the scene and the GUI, writes the screenshot when this is its frame (or the run's
    // last, when it ends sooner), presents and waits out the rest of the frame for the target
    // frame rate.
    void endFrame() override;
    // Reads the new scene's environment; errors are logged with the scene's name.
    void sceneLoaded(Scene& scene) override;

    struct Platform;

private:
    void open();
    void writeScreenshot();
    void readSafeArea();
    void pace();
    void measureQuality(double frameMilliseconds);

    Engine& engine_;
    ModelLibrary models_;
    Environment environment_;
    std::string openError_;
    std::string screenshotError_;
    std::unique_ptr<Platform> platform_; // null headless or when the window failed to open
};

} // namespace ts
