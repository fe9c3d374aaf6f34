// The window in a browser: a WebGL 2 context on the page's canvas (#canvas), sized to the
// canvas's CSS box times the device pixel ratio, and the page's events (touch, mouse, keys,
// devicemotion, focus and visibility) turned into the same Input calls as the desktop's.
// Events are queued by the browser's callbacks between frames and applied in beginFrame, so
// a press seen this frame is still a press when the game reads it.

#include "render/WindowSystem.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "render/GlRenderer.h"
#include "render/Gui.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <variant>

namespace ts {

TS_SYSTEM(WindowSystem, 90);

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kStandardGravity = 9.80665; // m/s^2 in one g
// Above this the canvas is drawn at a lower resolution and stretched: a phone's third pixel
// per CSS pixel costs more than it shows.
constexpr double kMaxPixelRatio = 2.0;

struct KeyEvent {
    std::string name;
    bool down = false;
};
struct FingerEvent {
    enum Phase { Down, Move, Up } phase = Down;
    long id = 0;
    Vec2 at;
};
struct MouseEvent {
    Vec2 at;
    bool inside = true;
};
struct FocusEvent {
    bool focused = true;
    bool background = false;
};
using WebEvent = std::variant<KeyEvent, FingerEvent, MouseEvent, FocusEvent>;

// SDL's key names, which the game's bindings use, from a browser key event: printable keys by
// their (upper-cased) character, the others through a table of the DOM's names.
std::string KeyName(const EmscriptenKeyboardEvent& k) {
    const std::string key = k.key, code = k.code;
    if (key == " ")
        return "Space";
    if (key.size() == 1)
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    static const std::pair<const char*, const char*> kByCode[] = {
        {"ShiftLeft", "Left Shift"},    {"ShiftRight", "Right Shift"}, {"ControlLeft", "Left Ctrl"},
        {"ControlRight", "Right Ctrl"}, {"AltLeft", "Left Alt"},       {"AltRight", "Right Alt"},
    };
    for (const auto& [dom, sdl] : kByCode)
        if (code == dom)
            return sdl;
    static const std::pair<const char*, const char*> kByKey[] = {
        {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowUp", "Up"},
        {"ArrowDown", "Down"}, {"Enter", "Return"},     {"GoBack", "AC Back"},
    };
    for (const auto& [dom, sdl] : kByKey)
        if (key == dom)
            return sdl;
    return key; // "Escape", "Tab", "Backspace", "F11"... read the same in both
}

} // namespace

struct WindowSystem::Platform {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<GlRenderer> renderer;
    std::deque<WebEvent> events;
    int backGestures = 0;  // the page's back gestures not yet given to the game
    bool backHeld = false; // the back gesture's key is released on the next frame
    bool sensorSeen = false;
    Vec3 acceleration{0.0f, 0.0f, -1.0f};
    int width = 0, height = 0;    // drawing buffer, pixels
    glm::ivec2 insetsFor{-1, -1}; // the drawing-buffer size the safe area was last read for
    double lastTouchMs = -1e9;    // page time of the last touch event

    ~Platform() {
        renderer.reset(); // its GL objects go while the context is still current
        if (context)
            emscripten_webgl_destroy_context(context);
    }

    // CSS pixels of the canvas to drawing-buffer pixels.
    Vec2 toPixels(double cssX, double cssY) const {
        double cw = 1.0, ch = 1.0;
        emscripten_get_element_css_size(kCanvas, &cw, &ch);
        return {static_cast<float>(cssX * width / std::max(cw, 1.0)),
                static_cast<float>(cssY * height / std::max(ch, 1.0))};
    }

    // Matches the drawing buffer to the canvas's CSS box and the pixel ratio.
    void resize() {
        double cw = 0.0, ch = 0.0;
        emscripten_get_element_css_size(kCanvas, &cw, &ch);
        const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
        const int w = std::max(1, static_cast<int>(std::lround(cw * ratio)));
        const int h = std::max(1, static_cast<int>(std::lround(ch * ratio)));
        if (w != width || h != height) {
            emscripten_set_canvas_element_size(kCanvas, w, h);
            width = w;
            height = h;
        }
    }
};

namespace {

using Platform = WindowSystem::Platform;

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* k, void* data) {
    if (k->repeat)
        return EM_TRUE;
    auto& p = *static_cast<Platform*>(data);
    const std::string name = KeyName(*k);
    if (name == "F11") // the browser's own fullscreen key
        return EM_FALSE;
    p.events.push_back(KeyEvent{name, type == EMSCRIPTEN_EVENT_KEYDOWN});
    // Keys the game uses stay in the game (Tab moves its focus, arrows do not scroll).
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* t, void* data) {
    auto& p = *static_cast<Platform*>(data);
    const FingerEvent::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? FingerEvent::Down
                                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? FingerEvent::Move
                                                                          : FingerEvent::Up;
    for (int i = 0; i < t->numTouches; ++i) {
        const EmscriptenTouchPoint& f = t->touches[i];
        if (f.isChanged)
            p.events.push_back(FingerEvent{phase, f.identifier, p.toPixels(f.targetX, f.targetY)});
    }
    p.lastTouchMs = emscripten_get_now();
    // Not cancelled: a browser may send the first touch as uncancellable and complain about
    // the attempt. The page's CSS (touch-action: none) keeps scrolling and zoom away, and the
    // mouse events a browser makes from a tap are dropped in OnMouse.
    return EM_FALSE;
}

// Mouse events within this long after a touch are the browser's copies of the tap.
constexpr double kTouchMouseMs = 1000.0;

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* m, void* data) {
    auto& p = *static_cast<Platform*>(data);
    if (emscripten_get_now() - p.lastTouchMs < kTouchMouseMs)
        return EM_FALSE; // the fingers are already here
    const Vec2 at = p.toPixels(m->targetX, m->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
        p.events.push_back(MouseEvent{at, false});
        return EM_FALSE;
    }
    p.events.push_back(MouseEvent{at, true});
    // The left button is finger -1, as on the desktop.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && (m->buttons & 1))
        p.events.push_back(FingerEvent{FingerEvent::Move, -1, at});
    else if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && m->button == 0)
        p.events.push_back(FingerEvent{FingerEvent::Down, -1, at});
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && m->button == 0)
        p.events.push_back(FingerEvent{FingerEvent::Up, -1, at});
    return EM_FALSE;
}

// The browser reports acceleration including gravity in m/s^2 along the device's natural
// axes, reading +9.8 on z when the phone lies flat face up. The game reads the pull of gravity
// in units of g along the screen's axes (flat reads (0, 0, -1)), so the reading is turned by
// the screen's orientation angle first.
EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* m, void* data) {
    auto& p = *static_cast<Platform*>(data);
    // emscripten 3.1.6 leaves supportedFields unset; a browser without the sensor sends no
    // reading (NaN here) or a zero one, neither of which is the pull of gravity.
    const double x = m->accelerationIncludingGravityX, y = m->accelerationIncludingGravityY;
    const double z = m->accelerationIncludingGravityZ;
    if (std::isnan(x) || std::isnan(y) || std::isnan(z) || x * x + y * y + z * z < 1.0)
        return EM_FALSE;
    const int angle = EM_ASM_INT({ return (screen.orientation && screen.orientation.angle) || 0; });
    const double a = angle * M_PI / 180.0;
    // An angle of 90 is the phone turned a quarter counter-clockwise (its top to the left):
    // the screen's right is then the phone's -y, the screen's up its +x.
    const double sx = x * std::cos(a) - y * std::sin(a);
    const double sy = x * std::sin(a) + y * std::cos(a);
    p.acceleration = -Vec3(sx, sy, z) / static_cast<float>(kStandardGravity);
    p.sensorSeen = true;
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* v, void* data) {
    auto& p = *static_cast<Platform*>(data);
    p.events.push_back(FocusEvent{!v->hidden, v->hidden != 0});
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    auto& p = *static_cast<Platform*>(data);
    EmscriptenVisibilityChangeEvent v{};
    emscripten_get_visibility_status(&v);
    p.events.push_back(FocusEvent{type == EMSCRIPTEN_EVENT_FOCUS, v.hidden != 0});
    return EM_FALSE;
}

void SetFocus(Engine& engine, bool focused, bool background) {
    AppFocus& f = engine.appFocus();
    if (f.focused == focused && f.background == background)
        return;
    f.focused = focused;
    f.background = background;
    f.changedFrame = engine.time().frameCount;
}

void Apply(Engine& engine, const WebEvent& event) {
    Input& input = engine.input();
    if (const auto* k = std::get_if<KeyEvent>(&event)) {
        if (k->down)
            input.keyDown(k->name);
        else
            input.keyUp(k->name);
    } else if (const auto* f = std::get_if<FingerEvent>(&event)) {
        if (f->phase == FingerEvent::Down)
            input.fingerDown(f->id, f->at);
        else if (f->phase == FingerEvent::Move)
            input.fingerMove(f->id, f->at);
        else
            input.fingerUp(f->id, f->at);
    } else if (const auto* m = std::get_if<MouseEvent>(&event)) {
        input.setMouse(m->at, m->inside);
    } else if (const auto* c = std::get_if<FocusEvent>(&event)) {
        SetFocus(engine, c->focused, c->background);
    }
}

// The page's calls (see index.html) land here: the window owning them is the one open.
Platform* gOpenWindow = nullptr;

} // namespace

} // namespace ts

// Called by the page when the browser's back gesture or button pops its history entry.
extern "C" EMSCRIPTEN_KEEPALIVE void ts_web_back() {
    if (ts::gOpenWindow)
        ++ts::gOpenWindow->backGestures;
}

// Called by the page when it covers the game (`covered` 1: a phone held upright, asked to turn)
// and when it uncovers it (0); the game takes them as losing and regaining the focus.
extern "C" EMSCRIPTEN_KEEPALIVE void ts_web_covered(int covered) {
    if (ts::gOpenWindow)
        ts::gOpenWindow->events.push_back(ts::FocusEvent{covered == 0, false});
}

namespace ts {

WindowSystem::WindowSystem(Engine& engine) : engine_(engine), models_(engine.assets()) {
    if (!engine.config().headless)
        open();
}

WindowSystem::~WindowSystem() {
    if (platform_ && gOpenWindow == platform_.get())
        gOpenWindow = nullptr;
    emscripten_html5_remove_all_event_listeners();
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
        openError_ = what;
        platform_.reset();
        engine_.quit();
    };
    platform_ = std::make_unique<Platform>();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2; // WebGL 2 is OpenGL ES 3.0
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    platform_->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (platform_->context <= 0)
        return fail("this browser has no WebGL 2 (error " + std::to_string(platform_->context) +
                    ")");
    emscripten_webgl_make_context_current(platform_->context);
    platform_->resize();
    platform_->renderer = std::make_unique<GlRenderer>(engine_.assets(), models_);
    if (std::string e = platform_->renderer->init(); !e.empty())
        return fail(e);
    // WebGL draws after the call returns, so a frame's time on the CPU says nothing of the
    // device: "auto" (or unset) stays at medium, "low", "medium" or "high" fix it (the page's
    // address can name it: index.html?renderQuality=low).
    const std::string quality = engine_.settings().get("renderQuality");
    RenderQuality fixed = RenderQuality::Medium;
    if (ParseRenderQuality(quality, fixed))
        platform_->renderer->setQuality(fixed);
    else if (!quality.empty() && quality != "auto")
        Log::Warning("renderQuality '" + quality + "' is not auto, low, medium or high; medium");

    Platform* p = platform_.get();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, p, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(window, p, EM_FALSE, OnKey);
    emscripten_set_touchstart_callback(kCanvas, p, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, p, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, p, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, p, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, p, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, p, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, p, EM_FALSE, OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, p, EM_FALSE, OnMouse);
    emscripten_set_devicemotion_callback(p, EM_FALSE, OnMotion);
    emscripten_set_visibilitychange_callback(p, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(window, p, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(window, p, EM_FALSE, OnFocus);
    gOpenWindow = p;
    engine_.setScreenSize(platform_->width, platform_->height);
}

RenderQuality WindowSystem::quality() const {
    return platform_ ? platform_->renderer->quality() : RenderQuality::Medium;
}

void WindowSystem::setQuality(RenderQuality quality) {
    if (platform_)
        platform_->renderer->setQuality(quality);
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
    Platform& p = *platform_;
    if (p.backHeld) {
        engine_.input().keyUp("AC Back");
        p.backHeld = false;
    } else if (p.backGestures > 0) {
        // A gesture is a press and a release: down this frame, up the next.
        engine_.input().keyDown("AC Back");
        p.backHeld = true;
        --p.backGestures;
    }
    for (; !p.events.empty(); p.events.pop_front())
        Apply(engine_, p.events.front());
    if (p.sensorSeen) {
        engine_.input().setHasSensor(true);
        engine_.input().setAcceleration(p.acceleration);
    }
    p.resize();
    engine_.setScreenSize(p.width, p.height);
    readSafeArea();
}

void WindowSystem::readSafeArea() {
    Platform& p = *platform_;
    if (engine_.config().safeInsets || p.insetsFor == glm::ivec2(p.width, p.height))
        return;
    p.insetsFor = {p.width, p.height};
    // The page asks for the whole screen (viewport-fit=cover); the browser tells a notch and
    // rounded corners through the safe-area-inset environment values, read off a hidden probe.
    // The script has no bare commas (the preprocessor would split it there) and no comments
    // (it reaches the page as one line).
    const auto inset = [](int edge) {
        return EM_ASM_DOUBLE(
            {
                var probe = document.getElementById('ts-safe-area');
                if (!probe) {
                    probe = document.createElement('div');
                    probe.id = 'ts-safe-area';
                    probe.style.cssText =
                        'position:fixed;visibility:hidden;pointer-events:none;' +
                        'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
                        'env(safe-area-inset-bottom) env(safe-area-inset-left)';
                    document.body.appendChild(probe);
                }
                var s = getComputedStyle(probe);
                var v = $0 == 0 ? s.paddingLeft
                                : ($0 == 1 ? s.paddingTop
                                           : ($0 == 2 ? s.paddingRight : s.paddingBottom));
                return parseFloat(v) || 0;
            },
            edge);
    };
    const Vec2 leftTop = p.toPixels(inset(0), inset(1));
    const Vec2 rightBottom = p.toPixels(inset(2), inset(3));
    engine_.setSafeInsets({static_cast<int>(std::lround(leftTop.x)),
                           static_cast<int>(std::lround(leftTop.y)),
                           static_cast<int>(std::lround(rightBottom.x)),
                           static_cast<int>(std::lround(rightBottom.y))});
}

void WindowSystem::endFrame() {
    if (!platform_)
        return;
    const Gui* gui = engine_.system<Gui>();
    static const std::vector<GuiQuad> none;
    platform_->renderer->drawFrame(engine_.scene(), environment_, gui ? gui->drawList() : none,
                                   engine_.screenWidth(), engine_.screenHeight());
    // The browser shows the frame when control returns to it; it also paces the frames.
}

} // namespace ts
