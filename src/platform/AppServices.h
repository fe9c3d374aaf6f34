#pragma once
// Application services beyond the engine's own (scene loading, quit, frame rate): opening an
// address in the browser or store, network reachability and the busy indicator.

#include "platform/Engine.h"

#include <string>

namespace ts {

class AppServices : public EngineSystem {
public:
    explicit AppServices(Engine& engine);

    static AppServices& Of(Engine& engine);

    // Opens an http, https or store-scheme address with the desktop's opener (an argument
    // vector, never a shell). Anything else, and the empty address, is refused with a log line.
    bool openUrl(const std::string& url);
    // Whether any non-loopback network interface is up (false when started --offline).
    bool networkReachable() const;
    // The busy indicator: a spinner drawn over everything while on.
    void setBusy(bool busy) { busy_ = busy; }
    bool busy() const { return busy_; }

    void endGui() override;

private:
    Engine& engine_;
    bool busy_ = false;
};

} // namespace ts
