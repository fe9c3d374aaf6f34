#pragma once
// The advertising service: banner views and full-screen adverts. The provider is chosen by the
// operator setting "adProvider" ("house" by default); game code never names a provider.

#include "platform/Engine.h"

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
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual bool loaded() const = 0;
    virtual bool visible() const = 0;
};

class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual void load() = 0;
    // Shows the advert; one that has not loaded does nothing.
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual bool loaded() const = 0;
    virtual bool showing() const = 0;
};

class AdService : public EngineSystem {
public:
    static AdService& Of(Engine& engine);

    // A banner of the standard size at `position`, for an advert unit.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId,
                                                     BannerPosition position) = 0;
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
};

} // namespace ts
