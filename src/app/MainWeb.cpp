// The game's entry in a browser: one engine on the page's canvas, starting at the main menu,
// run one frame per animation frame of the browser (control returns to the page between
// frames, so nothing blocks). The preference store lives in the page's local storage.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/StateDump.h"
#include "render/WindowSystem.h"
#include "ui/TouchControls.h"
#include "ui/UiRect.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

struct WebGame {
    std::unique_ptr<ts::Engine> engine;
    double lastFrameMs = 0.0;
    std::string dump;  // the last state dump handed to the page
    std::string place; // the last placement handed to the page
};

WebGame& Game() {
    static WebGame game;
    return game;
}

// clang-format off
// The page address's query parameters as "key\nvalue\n" pairs (malloc'ed).
EM_JS(char*, PageParameters, (), {
    const newline = String.fromCharCode(10);
    let text = "";
    // No destructuring here: emscripten's JavaScript optimiser mangles it in for-of.
    new URLSearchParams(location.search).forEach(function(value, key) {
        text += key.split(newline).join(" ") + newline + value.split(newline).join(" ") + newline;
    });
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, ShowStopped, (const char* why), {
    if (Module.tsStopped)
        Module.tsStopped(UTF8ToString(why));
});
// clang-format on

void Frame() {
    WebGame& g = Game();
    ts::Engine& engine = *g.engine;
    const double now = emscripten_get_now();
    const float dt = static_cast<float>((now - g.lastFrameMs) / 1000.0);
    g.lastFrameMs = now;
    // A fault in data ends the game with a message, never a crash of the page.
    try {
        engine.input().beginFrame();
        engine.runFrame(dt);
    } catch (const std::exception& e) {
        ts::Log::Error(std::string("stopped on an error: ") + e.what());
        emscripten_cancel_main_loop();
        ShowStopped((std::string("The game stopped on an error: ") + e.what()).c_str());
        return;
    }
    if (engine.quitRequested()) {
        emscripten_cancel_main_loop();
        ShowStopped("The game has ended.");
    }
}

// The page's assets, which the web build preloads into the browser's file system.
ts::AssetPaths WebAssets() {
    return ts::AssetPaths(TS_SOURCE_ASSETS, TS_GENERATED_ASSETS);
}

// The operator settings: the packed settings.json, then any setting named in the page's
// address (index.html?updateUrl=https://...), so one build serves several hosts. Other
// parameters are left to the page.
std::string LoadSettings(ts::Settings& settings) {
    const ts::AssetPaths assets = WebAssets();
    if (const std::string defaults = assets.resolve("settings.json"); !defaults.empty())
        if (std::string e = settings.loadFile(defaults); !e.empty())
            return e;
    char* raw = PageParameters();
    const std::string text = raw;
    std::free(raw);
    for (size_t at = 0; at < text.size();) {
        const size_t keyEnd = text.find('\n', at);
        const size_t valueEnd = text.find('\n', keyEnd + 1);
        const std::string key = text.substr(at, keyEnd - at);
        if (ts::Settings::IsKnownKey(key))
            settings.set(key, text.substr(keyEnd + 1, valueEnd - keyEnd - 1));
        at = valueEnd + 1;
    }
    return {};
}

} // namespace

// The state dump of the running game as JSON text (the page's tests read it); valid until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ts_web_state_dump() {
    WebGame& g = Game();
    g.dump = g.engine ? ts::DumpState(*g.engine).dump() : "{}";
    return g.dump.c_str();
}

// Where a user-interface object of the running scene ("Canvas/MainMenu/Play") or a touch
// zone ("zone:gun") is on the canvas, as "x y width height" in drawing-buffer pixels from the
// top left; empty when there is no such active object or zone. The page's tests tap there.
// Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ts_web_locate(const char* path) {
    WebGame& g = Game();
    g.place.clear();
    const ts::Scene* scene = g.engine ? g.engine->scene() : nullptr;
    if (!scene)
        return g.place.c_str();
    std::optional<ts::Rect> found;
    const std::string what = path;
    if (what.rfind("zone:", 0) == 0) {
        for (const ts::TouchControls* controls : scene->findComponents<ts::TouchControls>())
            for (const ts::TouchZone& zone : controls->zones)
                if (zone.name == what.substr(5))
                    found = zone.screenRect;
    } else if (const ts::Object* object = scene->find(what);
               object && object->activeInHierarchy()) {
        found = ts::UiRect::RectOf(*object);
    }
    if (found)
        g.place = std::to_string(found->x) + " " + std::to_string(found->y) + " " +
                  std::to_string(found->width) + " " + std::to_string(found->height);
    return g.place.c_str();
}

int main() {
    ts::EngineConfig config;
    config.headless = false;
    config.prefsPath = ts::Prefs::DefaultPath();
    config.assets = WebAssets();
    if (std::string e = LoadSettings(config.settings); !e.empty()) {
        ts::Log::Error(e);
        ShowStopped(("The game cannot start: " + e).c_str());
        return 1;
    }
    WebGame& g = Game();
    g.engine = std::make_unique<ts::Engine>(config);
    if (const std::string& e = ts::WindowSystem::Of(*g.engine).openError(); !e.empty()) {
        ShowStopped(("The game cannot start: " + e).c_str());
        return 1;
    }
    if (std::string e = g.engine->loadScene("main menu"); !e.empty()) {
        ts::Log::Error(e);
        ShowStopped(("The game cannot start: " + e).c_str());
        return 1;
    }
    g.lastFrameMs = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
