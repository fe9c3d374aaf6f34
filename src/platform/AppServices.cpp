// Interim services until the application layer lands.
#include "platform/AppServices.h"

#include "platform/Log.h"

namespace ts {

TS_SYSTEM(AppServices, 30);

AppServices::AppServices(Engine& engine) : engine_(engine) {}
// Goes through the engine's own lookup, so all callers share one instance.
AppServices& AppServices::Of(Engine& engine) { return *engine.system<AppServices>(); }

// Gives false for every address, so callers need a path for an address that did not open.
bool AppServices::openUrl(const std::string& url) {
    Log::Info("open address refused (no opener in this build): " + url);
    return false;
}

bool AppServices::networkReachable() const { return false; }
void AppServices::endGui() {}

} // namespace ts
