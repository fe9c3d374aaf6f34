#include "services/AppServices.h"

#include "engine/Log.h"
#include "render/Gui.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ts {

// Last of the GUI pass (after the panels at 95 and the adverts at 96): the spinner covers all.
TS_SYSTEM(AppServices, 98);

namespace {

constexpr const char* kSchemes[] = {"http", "https", "market", "itms-apps"};

constexpr int kSpinnerTicks = 12;
constexpr float kSpinnerTurnsPerSecond = 1.0f;

} // namespace

AppServices::AppServices(Engine& engine) : engine_(engine) {}

AppServices& AppServices::Of(Engine& engine) {
    return *engine.system<AppServices>();
}

// --- addresses ---

bool AppServices::IsOpenableUrl(const std::string& url) {
    const size_t colon = url.find(':');
    if (url.empty() || colon == std::string::npos || colon + 1 >= url.size())
        return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f)
            return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool web = scheme == "http" || scheme == "https";
    // Web addresses need a host after "//"; store addresses name a page after the colon.
    if (web && url.compare(colon, 3, "://") != 0)
        return false;
    return std::find(std::begin(kSchemes), std::end(kSchemes), scheme) != std::end(kSchemes);
}

// --- busy indicator ---

void AppServices::endGui() {
    if (busy_)
        drawSpinner();
}

void AppServices::drawSpinner() const {
    Gui* gui = engine_.system<Gui>();
    if (!gui)
        return;
    const float w = gui->screenWidth(), h = gui->screenHeight();
    const float radius = std::min(w, h) * 0.06f;
    const Vec2 centre{w * 0.5f, h * 0.5f};
    // Unscaled time: the spinner turns while the game is paused.
    const double turns = engine_.time().unscaledTime * kSpinnerTurnsPerSecond;
    const int lead = int((turns - std::floor(turns)) * kSpinnerTicks);
    // A dark backing keeps the white ticks visible over a light sky or panel.
    gui->resetState();
    gui->setColor({0.0f, 0.0f, 0.0f, 0.45f});
    gui->drawRect(
        {centre.x - radius * 1.5f, centre.y - radius * 1.5f, radius * 3.0f, radius * 3.0f});
    for (int i = 0; i < kSpinnerTicks; ++i) {
        gui->resetState();
        // The tick at the lead is brightest; the ones behind it fade out.
        const int behind = (lead - i + kSpinnerTicks) % kSpinnerTicks;
        gui->setColor({1.0f, 1.0f, 1.0f, 1.0f - float(behind) / kSpinnerTicks * 0.85f});
        gui->rotateAroundPivot(360.0f * i / kSpinnerTicks, centre);
        gui->drawRect(
            {centre.x - radius * 0.09f, centre.y - radius, radius * 0.18f, radius * 0.45f});
    }
    gui->resetState();
}

} // namespace ts
