#pragma once
// The advert companion of AllGUI: a banner at the top of the main menu and a full-screen
// advert loaded by every scene with an AllGUI and shown when a mission ends.

#include "engine/Component.h"
#include "services/AdService.h"

#include <memory>
#include <string>

class ADManager : public ts::Component {
public:
    // --- configuration: the operator's advertising account (empty takes the setting of the
    // same name when the component wakes) ---
    std::string adAppId;            // kept with the component; not passed on
    std::string bannerUnitId;       // advert unit of the banner
    std::string interstitialUnitId; // advert unit of the full-screen advert

    // --- state ---
    std::shared_ptr<ts::BannerView> banner;         // the banner created last, or none
    std::shared_ptr<ts::Interstitial> interstitial; // the full-screen advert created last

    // --- moments ---
    // Fills the unset ids from the operator settings.
    void awake() override;

    // --- operations (bound to buttons; AllGUI calls the first and the fourth) ---
    // A new standard banner at the top for bannerUnitId, loaded; shown once it has loaded.
    void requestBannerScreenAd();
    // The same as requestBannerScreenAd (also at the top).
    void showBannerBottomAd();
    // Hides the banner, then destroys it.
    void closeBannerTopAd();
    // A new full-screen advert for interstitialUnitId, loaded with a default request.
    void requestFullScreenAd();
    // Shows the full-screen advert (no check that it has loaded).
    void showFullScreenAd();
    // Destroys the full-screen advert.
    void closeFullAd();
};
