// The parts of AppServices that reach the browser: an address opens in a new tab (store
// addresses are handed to the browser, which passes them to the phone's store where it can),
// and the network is reachable while the browser says it is online.

#include "services/AppServices.h"

#include "engine/Log.h"

#include <emscripten/emscripten.h>

namespace ts {

namespace {

// clang-format off
// 1 when the browser opened the address (a tab or the store); 0 when it was blocked.
EM_JS(int, OpenInBrowser, (const char* url), {
    const opened = window.open(UTF8ToString(url), "_blank", "noopener");
    // With "noopener" some browsers return null even when the tab opened.
    return opened !== undefined ? 1 : 0;
});

EM_JS(int, BrowserOnline, (), {
    return navigator.onLine ? 1 : 0;
});
// clang-format on

} // namespace

AppServices::~AppServices() = default;

std::string AppServices::openerProgram() const {
    return opener_;
}

bool AppServices::openUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Info("open address refused: '" + url + "' is not an http, https or store address");
        return false;
    }
    if (!OpenInBrowser(url.c_str())) {
        Log::Warning("open address: the browser did not open " + url);
        return false;
    }
    Log::Info("open address: " + url);
    return true;
}

void AppServices::waitForOpeners() {}

void AppServices::beginFrame() {}

// --- network ---

bool AppServices::networkReachable() const {
    if (engine_.config().offline)
        return false;
    if (forcedReachable_)
        return *forcedReachable_;
    return BrowserOnline() != 0;
}

} // namespace ts
