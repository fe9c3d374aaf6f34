#pragma once
// The advertising service: banner views and full-screen adverts. The provider is chosen by the
// operator setting "adProvider" ("house" when unset); game code never names a provider.
//
// Providers register under a name with TS_AD_PROVIDER next to their class. The engine's
// system table holds the chosen one under the type AdService itself (one registrar below
// makes it from the setting), so AdService::Of(engine) finds it whatever it is.
//
// Every notification runs on the main thread, at the start of a frame. A handle may outlive
// the scene that asked for it: callbacks should hold Refs, not raw pointers.

#include "engine/Engine.h"
#include "render/Gui.h"

#include <functional>
#include <memory>
#include <string>

namespace ts {

enum class BannerPosition { Top, Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;
    // Loads with a default request; `onLoaded` runs on the main thread when it has loaded.
    virtual void load(std::function<void()> onLoaded) = 0;
    // Makes the view visible; it shows an advert once one has loaded.
    virtual void show() = 0;
    virtual void hide() = 0;
    // Removes the view for good; the handle does nothing afterwards.
    virtual void destroy() = 0;
    virtual bool loaded() const = 0;
    virtual bool visible() const = 0;
};

class Interstitial {
public:
    virtual ~Interstitial() = default;
    // Loads with a default request.
    virtual void load() = 0;
    // Shows the advert; one that has not loaded does nothing.
    virtual void show() = 0;
    // Removes the advert for good (closing it if shown); the handle does nothing afterwards.
    virtual void destroy() = 0;
    virtual bool loaded() const = 0;
    virtual bool showing() const = 0;
};

class AdService : public EngineSystem {
public:
    using Factory = std::function<std::unique_ptr<AdService>(Engine&)>;

    // The engine's advertising service, whichever provider the settings chose.
    static AdService& Of(Engine& engine);

    // A banner of the standard size at `position`, for an advert unit.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId,
                                                     BannerPosition position) = 0;
    // A full-screen advert for an advert unit.
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
    // True while a full-screen advert covers the screen: the user interface beneath it then
    // takes no pointer or focus input.
    virtual bool coversScreen() const { return false; }
    // While hidden, banners are not drawn (the game has a full-screen page of its own open);
    // they keep their state and show again when it is cleared.
    void setBannersHidden(bool hidden) { bannersHidden_ = hidden; }
    bool bannersHidden() const { return bannersHidden_; }

    // Where a banner of the standard size (320 x 50 density-independent pixels, a screen
    // 400 pixels high counting one pixel per unit) sits at `position`, centred, on a screen of
    // `screen` pixels: GUI pixels, top-left origin. What the HUD keeps clear of.
    static Rect StandardBannerRect(Vec2 screen, BannerPosition position);

    // Adds a provider selectable as "adProvider": `name` (before main() runs).
    static void RegisterProvider(const std::string& name, Factory factory);
    // The provider named by the settings, or the house provider (with a warning) when the
    // name is unknown.
    static std::unique_ptr<AdService> CreateFromSettings(Engine& engine);

private:
    bool bannersHidden_ = false;
};

template <class T>
struct AdProviderRegistrar {
    explicit AdProviderRegistrar(const char* name) {
        AdService::RegisterProvider(name, [](Engine& e) { return std::make_unique<T>(e); });
    }
};

// Registers an AdService provider class (constructor taking Engine&) under a setting value.
#define TS_AD_PROVIDER(Class, name)                                                                \
    static const ::ts::AdProviderRegistrar<Class> tsAdProvider_##Class(name)

} // namespace ts
