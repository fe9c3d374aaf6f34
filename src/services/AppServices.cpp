#include "services/AppServices.h"

#include "engine/Log.h"
#include "render/Gui.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

extern char** environ;

namespace ts {

// Last of the GUI pass (after the panels at 95 and the adverts at 96): the spinner covers all.
TS_SYSTEM(AppServices, 98);

namespace {

constexpr const char* kDefaultOpener = "xdg-open";
constexpr const char* kOpenerVariable = "TILTSTRIKE_URL_OPENER";
constexpr const char* kSchemes[] = {"http", "https", "market", "itms-apps"};

constexpr int kSpinnerTicks = 12;
constexpr float kSpinnerTurnsPerSecond = 1.0f;

bool ReapOne(pid_t pid, int options) {
    int status = 0;
    return waitpid(pid, &status, options) != 0;
}

} // namespace

AppServices::AppServices(Engine& engine) : engine_(engine) {}

AppServices::~AppServices() {
    for (pid_t pid : openers_)
        ReapOne(pid, WNOHANG);
}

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

std::string AppServices::openerProgram() const {
    if (!opener_.empty())
        return opener_;
    const char* fromEnvironment = std::getenv(kOpenerVariable);
    return fromEnvironment && *fromEnvironment ? fromEnvironment : "";
}

bool AppServices::openUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Info("open address refused: '" + url + "' is not an http, https or store address");
        return false;
    }
    std::string program = openerProgram();
    if (program.empty() && engine_.config().headless) {
        Log::Info("open address (headless, no opener started): " + url);
        return true;
    }
    if (program.empty())
        program = kDefaultOpener;
    // The address is one argument of its own: nothing in it is ever read by a shell.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)) {
        Log::Warning("open address: cannot start '" + program + "' (error " +
                     std::to_string(error) + ")");
        return false;
    }
    openers_.push_back(pid);
    Log::Info("open address: " + url);
    return true;
}

void AppServices::waitForOpeners() {
    for (pid_t pid : openers_)
        ReapOne(pid, 0);
    openers_.clear();
}

void AppServices::beginFrame() {
    std::erase_if(openers_, [](pid_t pid) { return ReapOne(pid, WNOHANG); });
}

// --- network ---

bool AppServices::networkReachable() const {
    if (engine_.config().offline)
        return false;
    if (forcedReachable_)
        return *forcedReachable_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        const bool hasAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET ||
                                                a->ifa_addr->sa_family == AF_INET6);
        up = hasAddress && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
             !(a->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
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
