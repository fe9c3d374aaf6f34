/*
 * Keeps the latest banner and the latest full-screen advert of a scene and lets buttons and AllGUI
 * request, show and close them. awake() completes the unit ids, so it has to come before the first
 * request. A request creates and loads an advert; the banner shows itself once loaded, while the
 * full-screen one waits for showFullScreenAd().
 */
#include "flow/ADManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

TS_COMPONENT(ADManager) {
    t.field("adAppId", &ADManager::adAppId);
    t.field("bannerUnitId", &ADManager::bannerUnitId);
    t.field("interstitialUnitId", &ADManager::interstitialUnitId);
    t.operation("requestBannerScreenAd", &ADManager::requestBannerScreenAd);
    t.operation("showBannerBottomAd", &ADManager::showBannerBottomAd);
    t.operation("closeBannerTopAd", &ADManager::closeBannerTopAd);
    t.operation("requestFullScreenAd", &ADManager::requestFullScreenAd);
    t.operation("showFullScreenAd", &ADManager::showFullScreenAd);
    t.operation("closeFullAd", &ADManager::closeFullAd);
}

namespace {
void FillFromSetting(std::string& field, ts::Engine& engine, const char* key) {
    // An id set in the scene wins over the operator's setting.
    if (field.empty())
        field = engine.settings().get(key);
}
} // namespace

void ADManager::awake() {
    FillFromSetting(adAppId, engine(), "adAppId");
    FillFromSetting(bannerUnitId, engine(), "bannerUnitId");
    FillFromSetting(interstitialUnitId, engine(), "interstitialUnitId");
}

void ADManager::requestBannerScreenAd() {
    banner = ts::AdService::Of(engine()).createBanner(bannerUnitId, ts::BannerPosition::Top);
    // The banner may outlive this scene: the callback holds the handle weakly.
    std::weak_ptr<ts::BannerView> view = banner;
    // If the banner is gone by the time loading ends, lock() yields nothing and the callback does
    // nothing.
    banner->load([view] {
        if (auto shown = view.lock())
            shown->show();
    });
}

void ADManager::showBannerBottomAd() {
    requestBannerScreenAd();
}

void ADManager::closeBannerTopAd() {
    if (!banner)
        return;
    banner->hide();
    banner->destroy();
}

void ADManager::requestFullScreenAd() {
    // The handle to an earlier advert is replaced, so later show and close calls reach only the
    // new one.
    interstitial = ts::AdService::Of(engine()).createInterstitial(interstitialUnitId);
    interstitial->load();
}

void ADManager::showFullScreenAd() {
    // No request has been made yet: a warning is logged and the caller carries on.
    if (!interstitial) {
        ts::Log::Warning("ADManager: no full-screen advert to show");
        return;
    }
    interstitial->show();
}

void ADManager::closeFullAd() {
    if (interstitial)
        interstitial->destroy();
}
