#include "render/WindowSystem.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "render/GlRenderer.h"
#include "render/Gui.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace ts {

TS_SYSTEM(WindowSystem, 90);

struct WindowSystem::Platform {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    SDL_GameController* controller = nullptr;
    SDL_Sensor* accelerometer = nullptr;
    WindowSystem::Size opened;             // window coordinates the window opened at
    WindowSystem::Size windowed;           // and its last size outside fullscreen
    int appliedFrameRate = -1;             // target the swap interval was last chosen for
    bool measuring = false;                // the quality is still to be chosen from frame times
    std::vector<double> frameMilliseconds; // drawing and presenting, frames with a scene
    std::chrono::steady_clock::time_point frameStart = std::chrono::steady_clock::now();
    SDL_Rect placed{0, 0, 0, 0}; // window position and size the safe area was last taken for

    ~Platform() {
        renderer.reset(); // its GL objects go while the context is still current
        if (controller)
            SDL_GameControllerClose(controller);
        if (accelerometer)
            SDL_SensorClose(accelerometer);
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

namespace {

Vec2 ToPixels(SDL_Window* window, float x, float y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {x * dw / std::max(ww, 1), y * dh / std::max(wh, 1)};
}

Vec2 FingerPixels(SDL_Window* window, const SDL_TouchFingerEvent& f) {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {f.x * dw, f.y * dh};
}

float StickAxis(Sint16 value) {
    return std::clamp(value / 32767.0f, -1.0f, 1.0f);
}

void OpenFirstAccelerometer(WindowSystem::Platform& p, Input& input) {
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            p.accelerometer = SDL_SensorOpen(i);
            input.setHasSensor(p.accelerometer != nullptr);
            return;
        }
}

// The parts of the window outside its display's usable bounds (the system's bars and, where the
// platform counts them, notches), in drawable pixels. SDL 2.26 has no safe-area query of its
// own; the usable bounds are what it offers.
ScreenInsets UsableInsets(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return {};
    int x = 0, y = 0, w = 1, h = 1;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    const Vec2 topLeft = ToPixels(window, static_cast<float>(std::clamp(usable.x - x, 0, w)),
                                  static_cast<float>(std::clamp(usable.y - y, 0, h)));
    const Vec2 bottomRight =
        ToPixels(window, static_cast<float>(std::clamp(x + w - usable.x - usable.w, 0, w)),
                 static_cast<float>(std::clamp(y + h - usable.y - usable.h, 0, h)));
    return {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
            static_cast<int>(std::lround(bottomRight.x)),
            static_cast<int>(std::lround(bottomRight.y))};
}

void ReadAccelerometer(SDL_Sensor* sensor, Input& input) {
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (!sensor || SDL_SensorGetData(sensor, v, 3) != 0)
        return;
    // SDL reports m/s^2 with gravity pointing away from the ground; the game reads the pull
    // of gravity in units of g (a phone lying flat reads (0, 0, -1)).
    input.setAcceleration(-Vec3(v[0], v[1], v[2]) / SDL_STANDARD_GRAVITY);
}

void SetFocus(Engine& engine, bool focused, bool background) {
    AppFocus& f = engine.appFocus();
    if (f.focused == focused && f.background == background)
        return;
    f.focused = focused;
    f.background = background;
    f.changedFrame = engine.time().frameCount;
}

bool IsFullscreen(SDL_Window* window) {
    return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Fullscreen on or off; the choice is stored at once, for the next run.
void ToggleFullscreen(WindowSystem::Platform& p, Prefs& prefs) {
    const bool full = !IsFullscreen(p.window);
    SDL_SetWindowFullscreen(p.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back to the size it had: not every window manager restores it (none does under Xvfb).
    if (!full)
        SDL_SetWindowSize(p.window, p.windowed.width, p.windowed.height);
    if (prefs.readInt(WindowSystem::kFullscreenKey, 0) != (full ? 1 : 0))
        prefs.writeInt(WindowSystem::kFullscreenKey, full ? 1 : 0);
}

void HandleWindowEvent(Engine& engine, WindowSystem::Platform& p, const SDL_WindowEvent& w) {
    const AppFocus& f = engine.appFocus();
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && !IsFullscreen(p.window))
        p.windowed = {w.data1, w.data2};
    else if (w.event == SDL_WINDOWEVENT_FOCUS_LOST)
        SetFocus(engine, false, f.background);
    else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        SetFocus(engine, true, f.background);
    else if (w.event == SDL_WINDOWEVENT_LEAVE)
        engine.input().setMouse(engine.input().mousePosition(), false);
}

void HandleKey(Input& input, const SDL_KeyboardEvent& k, bool down) {
    if (k.repeat)
        return;
    const std::string name = SDL_GetKeyName(k.keysym.sym);
    if (down)
        input.keyDown(name);
    else
        input.keyUp(name);
}

void HandleMouse(WindowSystem::Platform& p, Input& input, const SDL_Event& e) {
    // Touches also arrive as mouse events on some systems; they are already fingers.
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return;
        const Vec2 at = ToPixels(p.window, e.motion.x, e.motion.y);
        input.setMouse(at, true);
        if (e.motion.state & SDL_BUTTON_LMASK)
            input.fingerMove(-1, at);
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
        return;
    const Vec2 at = ToPixels(p.window, e.button.x, e.button.y);
    input.setMouse(at, true);
    if (e.type == SDL_MOUSEBUTTONDOWN)
        input.fingerDown(-1, at);
    else
        input.fingerUp(-1, at);
}

void HandleController(WindowSystem::Platform& p, Input& input, const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (!p.controller)
            p.controller = SDL_GameControllerOpen(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (p.controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.controller)) ==
                                e.cdevice.which) {
            SDL_GameControllerClose(p.controller);
            p.controller = nullptr;
            input.setLeftStick({0.0f, 0.0f});
        }
    } else if (e.type == SDL_CONTROLLERAXISMOTION) {
        Vec2 stick = input.leftStick();
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick.x = StickAxis(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick.y = StickAxis(e.caxis.value);
        input.setLeftStick(stick);
    } else {
        const char* name = SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name)
            return;
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            input.gamepadDown(name);
        else
            input.gamepadUp(name);
    }
}

void HandleEvent(Engine& engine, WindowSystem::Platform& p, const SDL_Event& e) {
    Input& input = engine.input();
    switch (e.type) {
    case SDL_QUIT:
        engine.quit();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(engine, p, e.window);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SetFocus(engine, engine.appFocus().focused, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetFocus(engine, engine.appFocus().focused, false);
        break;
    case SDL_KEYDOWN:
        HandleKey(input, e.key, true);
        break;
    case SDL_KEYUP:
        HandleKey(input, e.key, false);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleMouse(p, input, e);
        break;
    case SDL_FINGERDOWN:
        input.fingerDown(static_cast<long>(e.tfinger.fingerId), FingerPixels(p.window, e.tfinger));
        break;
    case SDL_FINGERMOTION:
        input.fingerMove(static_cast<long>(e.tfinger.fingerId), FingerPixels(p.window, e.tfinger));
        break;
    case SDL_FINGERUP:
        input.fingerUp(static_cast<long>(e.tfinger.fingerId), FingerPixels(p.window, e.tfinger));
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleController(p, input, e);
        break;
    default:
        break;
    }
}

} // namespace

WindowSystem::WindowSystem(Engine& engine) : engine_(engine), models_(engine.assets()) {
    if (!engine.config().headless)
        open();
}

WindowSystem::~WindowSystem() {
    if (!platform_)
        return;
    // The size the player left the window at, for the next run; an unchanged one stays as it
    // is stored (or absent), so a size given for one run is not kept.
    Platform& p = *platform_;
    if (!IsFullscreen(p.window))
        SDL_GetWindowSize(p.window, &p.windowed.width, &p.windowed.height);
    if (p.windowed.width == p.opened.width && p.windowed.height == p.opened.height)
        return;
    engine_.prefs().writeInt(kWidthKey, p.windowed.width);
    engine_.prefs().writeInt(kHeightKey, p.windowed.height);
}

WindowSystem::Size WindowSystem::StoredSize(const Prefs& prefs, Size fallback, Size display) {
    const Size stored{prefs.readInt(kWidthKey, 0), prefs.readInt(kHeightKey, 0)};
    const bool fits = stored.width >= kMinWidth && stored.height >= kMinHeight &&
                      stored.width <= display.width && stored.height <= display.height;
    return fits ? stored : fallback;
}

WindowSystem& WindowSystem::Of(Engine& engine) {
    return *engine.system<WindowSystem>();
}

bool WindowSystem::hasWindow() const {
    return platform_ != nullptr;
}

int WindowSystem::drawCalls() const {
    return platform_ ? platform_->renderer->drawCalls() : 0;
}

void WindowSystem::open() {
    auto fail = [&](const std::string& what) {
        Log::Error("cannot open the window: " + what);
        openError_ = what.empty() ? "no reason given" : what;
        platform_.reset();
        engine_.quit();
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0 &&
        SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(SDL_GetError());
    platform_ = std::make_unique<Platform>();
    // Without a display SDL falls back to a window no one can see, and the game would play on
    // unseen with no end; that window is there only for whoever asks for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen" && !(asked && *asked)) {
        const char* x = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        const std::string named = x && *x               ? std::string("DISPLAY=") + x
                                  : wayland && *wayland ? std::string("WAYLAND_DISPLAY=") + wayland
                                                        : std::string();
        return fail((named.empty() ? std::string("no display found (DISPLAY and WAYLAND_DISPLAY "
                                                 "are unset)")
                                   : "the display " + named + " could not be opened") +
                    "; play with --headless, or set SDL_VIDEODRIVER=offscreen for a window no "
                    "one sees");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const auto& c = engine_.config();
    // The size and fullscreen state the player left, unless a size was asked for.
    Size size{c.screenWidth, c.screenHeight};
    bool fullscreen = false;
    if (!c.screenSizeGiven) {
        SDL_Rect usable{0, 0, kMaxSide, kMaxSide};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = {0, 0, kMaxSide, kMaxSide};
        size = StoredSize(engine_.prefs(), size, {usable.w, usable.h});
        fullscreen = engine_.prefs().readInt(kFullscreenKey, 0) == 1;
    }
    platform_->window = SDL_CreateWindow(
        "Tiltstrike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!platform_->window)
        return fail(SDL_GetError());
    platform_->opened = size;
    platform_->windowed = size;
    platform_->context = SDL_GL_CreateContext(platform_->window);
    if (!platform_->context)
        return fail(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
    platform_->renderer = std::make_unique<GlRenderer>(engine_.assets(), models_);
    if (std::string e = platform_->renderer->init(); !e.empty())
        return fail(e);
    const std::string quality = engine_.settings().get("renderQuality");
    RenderQuality fixed = RenderQuality::Medium;
    if (ParseRenderQuality(quality, fixed)) {
        platform_->renderer->setQuality(fixed);
    } else {
        if (!quality.empty() && quality != "auto")
            Log::Warning("renderQuality '" + quality +
                         "' is not auto, low, medium or high; chosen from the frame time");
        platform_->measuring = true;
    }
    OpenFirstAccelerometer(*platform_, engine_.input());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(platform_->window, &w, &h);
    engine_.setScreenSize(w, h);
    readSafeArea();
}

void WindowSystem::sceneLoaded(Scene& scene) {
    environment_ = Environment{};
    if (std::string e =
            ParseEnvironment(scene.environment(), "scene '" + scene.name() + "'", environment_);
        !e.empty()) {
        Log::Error(e);
        environment_ = Environment{};
    }
    if (platform_)
        platform_->renderer->sceneChanged();
}

void WindowSystem::beginFrame() {
    if (!platform_)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(engine_, *platform_, e);
    // After the pump, so that an input script's F11 toggles too.
    if (engine_.input().keyPressedThisFrame("F11"))
        ToggleFullscreen(*platform_, engine_.prefs());
    ReadAccelerometer(platform_->accelerometer, engine_.input());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(platform_->window, &w, &h);
    engine_.setScreenSize(w, h);
    readSafeArea();
}

void WindowSystem::readSafeArea() {
    if (engine_.config().safeInsets)
        return;
    SDL_Rect placed{0, 0, 0, 0};
    SDL_GetWindowPosition(platform_->window, &placed.x, &placed.y);
    SDL_GetWindowSize(platform_->window, &placed.w, &placed.h);
    if (SDL_RectEquals(&placed, &platform_->placed))
        return;
    platform_->placed = placed;
    engine_.setSafeInsets(UsableInsets(platform_->window));
}

void WindowSystem::endFrame() {
    if (!platform_)
        return;
    const Gui* gui = engine_.system<Gui>();
    static const std::vector<GuiQuad> none;
    const auto started = std::chrono::steady_clock::now();
    platform_->renderer->drawFrame(engine_.scene(), environment_, gui ? gui->drawList() : none,
                                   engine_.screenWidth(), engine_.screenHeight());
    const EngineConfig& c = engine_.config();
    // A run that quits before the screenshot's frame (the autopilot done, the player leaving)
    // shows the last frame it drew.
    if (!c.screenshotPath.empty() &&
        (engine_.time().frameCount == c.screenshotFrame || engine_.quitRequested()))
        writeScreenshot();
    SDL_GL_SwapWindow(platform_->window);
    if (platform_->measuring && engine_.scene())
        measureQuality(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    pace();
}

RenderQuality WindowSystem::quality() const {
    return platform_ ? platform_->renderer->quality() : RenderQuality::Medium;
}

void WindowSystem::setQuality(RenderQuality quality) {
    if (!platform_)
        return;
    platform_->measuring = false;
    platform_->renderer->setQuality(quality);
}

void WindowSystem::measureQuality(double frameMilliseconds) {
    // The first frames upload meshes and textures; the median of the next ones is what the
    // device takes to draw at medium quality.
    constexpr size_t kSkipped = 10, kMeasured = 60;
    constexpr double kLowAbove = 30.0, kHighBelow = 9.0; // milliseconds per frame
    std::vector<double>& samples = platform_->frameMilliseconds;
    samples.push_back(frameMilliseconds);
    if (samples.size() < kSkipped + kMeasured)
        return;
    std::vector<double> measured(samples.begin() + kSkipped, samples.end());
    std::nth_element(measured.begin(), measured.begin() + kMeasured / 2, measured.end());
    const double median = measured[kMeasured / 2];
    const RenderQuality q = median > kLowAbove    ? RenderQuality::Low
                            : median < kHighBelow ? RenderQuality::High
                                                  : RenderQuality::Medium;
    platform_->measuring = false;
    platform_->renderer->setQuality(q);
    Log::Info(std::string("render quality ") + RenderQualityName(q) + " (frames took " +
              std::to_string(static_cast<int>(std::lround(median))) + " ms at medium)");
}

void WindowSystem::writeScreenshot() {
    const int w = engine_.screenWidth(), h = engine_.screenHeight();
    ImageData image = platform_->renderer->readPixels(w, h);
    // The screen is opaque whatever blending left in the frame buffer's alpha.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    // Encoded in memory first, so that the file's own write is checked to its last byte (a full
    // disk fails at the close).
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    };
    const bool encoded = stbi_write_png_to_func(append, &png, w, h, 4, image.rgba.data(), w * 4);
    const std::string& path = engine_.config().screenshotPath;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    if (encoded && out)
        Log::Info("screenshot of frame " + std::to_string(engine_.time().frameCount) +
                  " written to " + path);
    else
        screenshotError_ = "cannot write the screenshot to " + path;
    if (!screenshotError_.empty())
        Log::Error(screenshotError_);
    if (!engine_.quitRequested()) // keeps the exit code of a run that has ended already
        engine_.quit();
}

void WindowSystem::pace() {
    using Clock = std::chrono::steady_clock;
    const int target = engine_.targetFrameRate();
    if (target != platform_->appliedFrameRate) {
        platform_->appliedFrameRate = target;
        // Adaptive vsync where the driver has it, plain vsync otherwise; unpaced runs free.
        if (target <= 0)
            SDL_GL_SetSwapInterval(0);
        else if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    }
    const Clock::time_point now = Clock::now();
    if (target > 0) {
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / target));
        const Clock::time_point due = platform_->frameStart + frame;
        if (now < due)
            std::this_thread::sleep_until(due);
        // A frame that ran long starts the schedule afresh instead of rushing to catch up.
        platform_->frameStart = now > due ? now : due;
    } else {
        platform_->frameStart = now;
    }
}

} // namespace ts
