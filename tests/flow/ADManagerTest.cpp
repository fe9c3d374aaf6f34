/*
 * Loads menu and mission scenes and compares the calls the advert manager makes with those a
 * recording advert service has noted. A test finishes pending loads itself, with completeLoads and
 * a frame, so it can change the scene while a banner is still loading.
 */
#include "FlowTestKit.h"

#include "flow/ADManager.h"

using Calls = std::vector<std::string>;

TEST(ADManager, AdvertsAtTheirFixedPoints) {
    flow_test::FlowWorld w([](ts::EngineConfig& c) {
        c.settings.set("bannerUnitId", "banner-unit");
        c.settings.set("interstitialUnitId", "full-unit");
    });
    w.load("main menu");
    EXPECT_EQ(w.adCalls(),
              (Calls{"create full-screen advert full-unit", "full-screen advert 1 load",
                     "create banner banner-unit top", "banner 1 load"}));
    ts::RecordingAdService::Of(w.engine())->completeLoads();
    w.frames(1);
    EXPECT_TRUE(w.adCalled("banner 1 show")) << "a loaded banner is shown";

    ADManager& ads = *w.find("Canvas")->getComponent<ADManager>();
    // Drops the calls made at load, so the exact comparison below sees the closing and showing
    // calls alone.
    ts::RecordingAdService::Of(w.engine())->clearCalls();
    ads.closeBannerTopAd();
    ads.showFullScreenAd();
    ads.closeFullAd();
    EXPECT_EQ(w.adCalls(), (Calls{"banner 1 hide", "banner 1 destroy", "full-screen advert 1 show",
                                  "full-screen advert 1 destroy"}));
}

TEST(ADManager, EveryMissionLoadsAFullScreenAdvertAndShowsItAtTheEnd) {
    flow_test::FlowWorld w;
    w.load("Desert");
    EXPECT_TRUE(w.adCalled("full-screen advert 1 load"));
    EXPECT_FALSE(w.adCalled("banner 1 load")) << "no banner in a mission";
    w.find("Canvas")->sendMessage("MissionClear");
    EXPECT_TRUE(w.adCalled("full-screen advert 1 show"));
}

// The menu's banner is still loading when Level1 replaces the scene, so its completion arrives
// after the manager that asked for it has gone.
TEST(ADManager, TheBannerCallbackOutlivesItsScene) {
    flow_test::FlowWorld w;
    w.load("main menu");
    w.load("Level1");
    ts::RecordingAdService::Of(w.engine())->completeLoads();
    w.frames(1);
    EXPECT_EQ(w.engine().sceneName(), "Level1");
}
