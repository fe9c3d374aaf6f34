// The parts of AppServices that reach the desktop's system: the address opener (a program
// started without a shell) and the network interfaces.

#include "services/AppServices.h"

#include "engine/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

// Runs the address opener as a child process and answers whether the network is up. openUrl
// records the child's pid in openers_, and beginFrame, waitForOpeners and the destructor collect
// exit statuses from that list, so finished children do not linger as zombies. The network check
// uses none of that state.
extern char** environ;

namespace ts {

namespace {

constexpr const char* kDefaultOpener = "xdg-open";
constexpr const char* kOpenerVariable = "TILTSTRIKE_URL_OPENER";

// waitpid gives 0 only under WNOHANG while the child still runs. True therefore means reaped or no
// longer waitable (-1), and beginFrame drops the pid.
bool ReapOne(pid_t pid, int options) {
    int status = 0;
    return waitpid(pid, &status, options) != 0;
}

} // namespace

AppServices::~AppServices() {
    for (pid_t pid : openers_)
        ReapOne(pid, WNOHANG);
}

// A program set by setOpener wins over the environment variable, and an empty variable counts as
// unset. An empty result tells openUrl that no opener was named.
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
    // Must precede the default below, which would hide that no opener was named.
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
    // posix_spawnp returns the error number itself instead of setting errno.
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
    // Offline outranks a forced answer.
    if (engine_.config().offline)
        return false;
    if (forcedReachable_)
        return *forcedReachable_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // ifa_addr may be null for an interface without an address.
        const bool hasAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET ||
                                                a->ifa_addr->sa_family == AF_INET6);
        up = hasAddress && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
             !(a->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

} // namespace ts
