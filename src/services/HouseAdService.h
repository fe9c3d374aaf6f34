#pragma once
// The house advertising provider ("adProvider": "house"): adverts for the game's own makers,
// drawn by the game itself, behaving like a network's SDK.
//
// A load completes kLoadDelay seconds after it was asked for when the network is reachable
// (AppServices), and fails after the same delay without it. A loaded, shown banner is a strip
// of the standard size at the top (or bottom) of the screen; a shown full-screen advert
// covers the screen with a card and a close button (mouse or finger) and closes by itself
// after kShowSeconds. Delays count unscaled frame time. Every call is logged.

#include "render/Gui.h"
#include "services/AdService.h"

#include <memory>
#include <vector>

namespace ts {

class HouseBanner;
class HouseInterstitial;

class HouseAdService : public AdService {
public:
    static constexpr float kLoadDelay = 0.5f;   // seconds of unscaled time
    static constexpr float kShowSeconds = 5.0f; // a full-screen advert's time on screen

    explicit HouseAdService(Engine& engine);
    // Detaches every handle still held by the game: they do nothing afterwards.
    ~HouseAdService() override;

    std::shared_ptr<BannerView> createBanner(const std::string& unitId,
                                             BannerPosition position) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
    bool coversScreen() const override;

    // Where things are drawn, in GUI pixels (top-left origin), for the current screen.
    Rect bannerRect(BannerPosition position) const;
    Rect cardRect() const;
    Rect closeButtonRect() const;

    // Runs load delays, the full-screen advert's clock and its close button.
    void beginFrame() override;
    // Draws the visible banners and the advert shown.
    void endGui() override;

    // --- used by the handles ---
    Engine& engine() const { return engine_; }
    bool networkReachable() const;

private:
    void dropAbandoned();

    Engine& engine_;
    std::vector<std::shared_ptr<HouseBanner>> banners_;
    std::vector<std::shared_ptr<HouseInterstitial>> interstitials_;
};

} // namespace ts
