#pragma once
// Application services beyond the engine's own (scene loading, quit, frame rate): opening an
// address in the browser or store, network reachability and the busy indicator.
//
// Addresses are opened by the desktop's opener, `xdg-open`, started with an argument vector
// (never a shell). The environment variable TILTSTRIKE_URL_OPENER, or setOpener, names
// another program (tests point it at a script). Headless runs start no opener unless one was
// named that way: they only log the address.

#include "engine/Engine.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ts {

class AppServices : public EngineSystem {
public:
    explicit AppServices(Engine& engine);
    // Reaps the openers that have finished; running ones are left to finish on their own.
    ~AppServices() override;

    static AppServices& Of(Engine& engine);

    // --- addresses ---
    // Opens an http, https or store address ("market:" for Android's store, "itms-apps:" for
    // Apple's) with the opener. Anything else, the empty address and addresses holding
    // spaces or control characters are refused with a log line. True when the opener started.
    bool openUrl(const std::string& url);
    // Whether openUrl would accept the address.
    static bool IsOpenableUrl(const std::string& url);
    // The program that opens addresses ("" restores the default).
    void setOpener(const std::string& program) { opener_ = program; }
    // Blocks until every opener started so far has exited (tests).
    void waitForOpeners();

    // --- network ---
    // Whether any non-loopback network interface is up (false when started --offline).
    bool networkReachable() const;
    // Forces the answer of networkReachable (tests); nullopt asks the interfaces again.
    void forceNetworkReachable(std::optional<bool> reachable) { forcedReachable_ = reachable; }

    // --- busy indicator ---
    // A spinner drawn over everything while on.
    void setBusy(bool busy) { busy_ = busy; }
    bool busy() const { return busy_; }

    // --- frame hooks ---
    // Reaps finished openers.
    void beginFrame() override;
    // Draws the spinner after every other GUI drawing of the frame.
    void endGui() override;

private:
    std::string openerProgram() const;
    void drawSpinner() const;

    Engine& engine_;
    bool busy_ = false;
    std::string opener_;
    std::vector<pid_t> openers_; // started and not yet reaped
    std::optional<bool> forcedReachable_;
};

} // namespace ts
