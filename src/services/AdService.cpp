#include "services/AdService.h"

#include "engine/Log.h"

#include <algorithm>

#include <map>
#include <typeindex>

namespace ts {

namespace {

constexpr const char* kDefaultProvider = "house";

// The table of providers, filled before main() and read-only afterwards.
std::map<std::string, AdService::Factory>& Providers() {
    static std::map<std::string, AdService::Factory> providers;
    return providers;
}

// The chosen provider takes AdService's own place in the system table. After the window (90)
// and the panels (95): it reads the frame's fresh input and draws over the game's GUI; before
// the busy indicator (98).
[[maybe_unused]] const bool kRegistered = [] {
    SystemRegistry::Get().add({"AdService", 96, std::type_index(typeid(AdService)),
                               [](Engine& e) -> std::unique_ptr<EngineSystem> {
                                   return AdService::CreateFromSettings(e);
                               }});
    return true;
}();

} // namespace

AdService& AdService::Of(Engine& engine) {
    return *engine.system<AdService>();
}

void AdService::RegisterProvider(const std::string& name, Factory factory) {
    Providers()[name] = std::move(factory);
}

std::unique_ptr<AdService> AdService::CreateFromSettings(Engine& engine) {
    std::string name = engine.settings().get("adProvider");
    if (name.empty())
        name = kDefaultProvider;
    auto it = Providers().find(name);
    if (it == Providers().end()) {
        Log::Warning("ads: unknown adProvider '" + name + "'; using '" + kDefaultProvider + "'");
        it = Providers().find(kDefaultProvider);
    }
    Log::Info("ads: provider '" + it->first + "'");
    return it->second(engine);
}

Rect AdService::StandardBannerRect(Vec2 screen, BannerPosition position) {
    const float density = std::max(1.0f, screen.y / 400.0f);
    const float width = std::min(screen.x, 320.0f * density), height = 50.0f * density;
    const float top = position == BannerPosition::Top ? 0.0f : screen.y - height;
    return {(screen.x - width) * 0.5f, top, width, height};
}

} // namespace ts
