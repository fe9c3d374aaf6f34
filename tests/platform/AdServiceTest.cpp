// The advertising service: the provider the settings choose, the house provider's adverts and
// the recording provider's record.
#include "services/AdService.h"
#include "CaseName.h"

#include "AppTestKit.h"
#include "render/Gui.h"
#include "services/AppServices.h"
#include "services/HouseAdService.h"
#include "services/RecordingAdService.h"

#include <cmath>

namespace {

using app_test::kFrame;
using app_test::World;

// Frames of kFrame that cover a span of seconds, less or more one frame.
int FramesBefore(float seconds) {
    // Rounds down and drops one more frame, so float rounding cannot reach the end of the span. A
    // span of 30.4 frames gives 29, one of exactly 30 also gives 29.
    return int(std::floor(seconds / kFrame)) - 1;
}
int FramesAfter(float seconds) {
    // The counterpart for being surely past the span: 30.4 frames give 32, exactly 30 give 31.
    return int(std::ceil(seconds / kFrame)) + 1;
}

// Makes a configuration hook for World. It captures the pointer, not the text, so the name must
// outlive the hook; the callers pass literals.
auto Provider(const char* name) {
    return [name](ts::EngineConfig& c) { c.settings.set("adProvider", name); };
}

// An empty and an unknown setting both end at the house provider, but only the unknown one logs a
// warning.
TEST(AdService, TheSettingChoosesTheProvider) {
    const struct {
        const char* setting;
        bool recording;
        bool warns;
    } cases[] = {
        {"", false, false},
        {"house", false, false},
        {"recording", true, false},
        {"no-such-network", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        World w(Provider(c.setting));
        ts::AdService& ads = ts::AdService::Of(w.engine());
        // Casting the pointer gives null for another provider, where casting a reference would
        // throw.
        EXPECT_EQ(dynamic_cast<ts::HouseAdService*>(&ads) != nullptr, !c.recording);
        EXPECT_EQ(ts::RecordingAdService::Of(w.engine()) != nullptr, c.recording);
        EXPECT_EQ(ts::Log::Contains(ts::LogLevel::Warning, "unknown adProvider"), c.warns);
    }
}

// A house-provider world whose network is up (or down, with --offline).
struct HouseWorld : World {
    explicit HouseWorld(bool online = true)
        : World([online](ts::EngineConfig& c) { c.offline = !online; }) {
        // Runs in offline worlds too: the offline setting wins over the forced state, as the test
        // of loads without a network relies on.
        ts::AppServices::Of(engine()).forceNetworkReachable(true);
    }
    // The reference cast throws std::bad_cast if another provider is active, so a wrong setup
    // fails at once.
    ts::HouseAdService& ads() {
        return dynamic_cast<ts::HouseAdService&>(ts::AdService::Of(engine()));
    }
    // Plain quads of the draw list inside `area`.
    int quadsIn(const ts::Rect& area) {
        int n = 0;
        for (const ts::GuiQuad& q : ts::Gui::Of(engine()).drawList()) {
            bool inside = true;
            for (const ts::Vec2& c : q.corners)
                inside = inside && c.x >= area.x && c.y >= area.y && c.x <= area.x + area.width &&
                         c.y <= area.y + area.height;
            n += inside;
        }
        return n;
    }
};

// The full-screen card and its close button start below the strip of a top banner, which
// stays up over the card, on a small phone, two desktop sizes and a high-density tablet.
TEST(HouseAds, TheFullScreenCardStartsBelowTheTopBanner) {
    for (const auto& [width, height] :
         {std::pair{480, 320}, std::pair{800, 480}, std::pair{1280, 720}, std::pair{2560, 1600}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        HouseWorld w;
        // The size changes after the engine was made, so the rectangles asked for below have to
        // follow the current screen. No advert needs to be up for them.
        w.engine().setScreenSize(width, height);
        const ts::Rect banner = w.ads().bannerRect(ts::BannerPosition::Top);
        const ts::Rect card = w.ads().cardRect();
        const ts::Rect close = w.ads().closeButtonRect();
        EXPECT_GE(card.y, banner.y + banner.height);
        EXPECT_GE(close.y, banner.y + banner.height);
        EXPECT_LE(card.y + card.height, float(height));
        EXPECT_GT(card.height, 0.5f * float(height)) << "room for the advert";
    }
}

// The load delay must run on real frame time: with the time scale at 0, scaled time would never
// reach it.
TEST(HouseAds, ABannerLoadsAfterTheDelayEvenWhileTimeStandsStill) {
    HouseWorld w;
    w.engine().setTimeScale(0.0f);
    auto banner = w.ads().createBanner("banner-unit", ts::BannerPosition::Top);
    int notified = 0;
    // The callback holds `banner` by reference and shows it from inside its own load notice, so
    // the variable must live until the load is done.
    banner->load([&] {
        ++notified;
        banner->show();
    });
    w.frames(FramesBefore(ts::HouseAdService::kLoadDelay));
    EXPECT_FALSE(banner->loaded());
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(w.quadsIn(w.ads().bannerRect(ts::BannerPosition::Top)), 0);
    // Two frames carry the count past the delay: for one of 30.4 frames, 29 + 2 = 31.
    w.frames(2);
    EXPECT_TRUE(banner->loaded());
    EXPECT_EQ(notified, 1);
    // The banner was shown from the callback; one more frame makes sure its quads are in the draw
    // list.
    w.frames(1);
    EXPECT_TRUE(banner->visible());
    EXPECT_GT(w.quadsIn(w.ads().bannerRect(ts::BannerPosition::Top)), 0);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Info, "banner 'banner-unit' (top) load"));
}

// The banner's text stays inside its strip at every supported screen size.
struct Screen {
    const char* name;
    int width, height; // pixels
};

// ctest shows the case by its name.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class HouseBannerText : public ::testing::TestWithParam<Screen> {};

TEST_P(HouseBannerText, FitsItsStrip) {
    HouseWorld w;
    w.engine().setScreenSize(GetParam().width, GetParam().height);
    auto banner = w.ads().createBanner("b", ts::BannerPosition::Top);
    banner->load([&] { banner->show(); });
    w.frames(FramesAfter(ts::HouseAdService::kLoadDelay) + 1);
    ASSERT_TRUE(banner->visible());
    const ts::Rect strip = w.ads().bannerRect(ts::BannerPosition::Top);
    int glyphs = 0;
    for (const ts::GuiQuad& q : ts::Gui::Of(w.engine()).drawList()) {
        // Glyphs are told from the strip's other quads by the font texture.
        if (q.texture != ts::Gui::kFontTexture)
            continue;
        ++glyphs;
        for (const ts::Vec2& c : q.corners) {
            EXPECT_GE(c.x, strip.x);
            EXPECT_LE(c.x, strip.x + strip.width);
            EXPECT_GE(c.y, strip.y);
            EXPECT_LE(c.y, strip.y + strip.height);
        }
    }
    // Without glyphs the loop above would check nothing and pass, so a fair amount of text is
    // required.
    EXPECT_GT(glyphs, 20);
}

INSTANTIATE_TEST_SUITE_P(Screens, HouseBannerText,
                         ::testing::Values(Screen{"Landscape800x480", 800, 480},
                                           Screen{"Landscape1280x720", 1280, 720},
                                           Screen{"Landscape1920x1080", 1920, 1080},
                                           Screen{"Portrait480x800", 480, 800}),
                         ts::test::CaseName());

// After destroy(), show() and load() do nothing. A load under way is dropped without its notice,
// so the count is 0 there and 1 when the first load had finished.
TEST(HouseAds, ADestroyedBannerIsGoneForGood) {
    const struct {
        const char* name;
        bool destroyWhileLoading;
    } cases[] = {{"after it showed", false}, {"while it loads", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HouseWorld w;
        auto banner = w.ads().createBanner("b", ts::BannerPosition::Top);
        int notified = 0;
        banner->load([&] { ++notified; });
        banner->show();
        if (!c.destroyWhileLoading)
            w.frames(FramesAfter(ts::HouseAdService::kLoadDelay));
        banner->destroy();
        banner->show();
        banner->load([&] { ++notified; });
        // Waits a full delay again, so that either the dropped load or the one asked for after
        // destroy() would have had time to finish.
        w.frames(FramesAfter(ts::HouseAdService::kLoadDelay));
        EXPECT_FALSE(banner->loaded());
        EXPECT_FALSE(banner->visible());
        EXPECT_EQ(notified, c.destroyWhileLoading ? 0 : 1);
        EXPECT_EQ(w.quadsIn(w.ads().bannerRect(ts::BannerPosition::Top)), 0);
        EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Info, "banner 'b' (top) destroy"));
    }
}

TEST(HouseAds, LoadsFailWithoutANetwork) {
    HouseWorld w(false);
    auto banner = w.ads().createBanner("b", ts::BannerPosition::Top);
    auto advert = w.ads().createInterstitial("i");
    bool notified = false;
    banner->load([&] { notified = true; });
    advert->load();
    // Three times the delay, to show that the load has failed and is not merely late. A failed
    // load does not call the callback, and show() on the advert then has no effect.
    w.frames(FramesAfter(ts::HouseAdService::kLoadDelay) * 3);
    EXPECT_FALSE(banner->loaded());
    EXPECT_FALSE(notified);
    EXPECT_FALSE(advert->loaded());
    advert->show();
    EXPECT_FALSE(advert->showing());
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Info, "failed to load: no network"));
}

// Neither show() before load() nor show() during the load puts the advert up; it takes a call made
// after loaded() turns true.
TEST(HouseAds, AFullScreenAdvertShowsOnlyOnceLoaded) {
    HouseWorld w;
    auto advert = w.ads().createInterstitial("i");
    advert->show();
    EXPECT_FALSE(advert->showing());
    advert->load();
    advert->show(); // still loading
    EXPECT_FALSE(advert->showing());
    w.frames(FramesAfter(ts::HouseAdService::kLoadDelay));
    ASSERT_TRUE(advert->loaded());
    advert->show();
    EXPECT_TRUE(advert->showing());
    w.frames(1);
    EXPECT_GT(w.quadsIn(w.ads().closeButtonRect()), 0);
}

// The time cases stop just short of and just past kShowSeconds. The click case runs only a few
// frames, so the timer cannot be what closed the advert.
TEST(HouseAds, AFullScreenAdvertClosesAfterFiveSecondsOrOnItsButton) {
    const struct {
        const char* name;
        bool click;
        int frames;
        bool showing;
    } cases[] = {
        {"still up before five seconds", false, FramesBefore(ts::HouseAdService::kShowSeconds),
         true},
        {"closed after five seconds", false, FramesAfter(ts::HouseAdService::kShowSeconds), false},
        {"closed by its button", true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HouseWorld w;
        w.engine().setTimeScale(0.0f); // the mission's end may have frozen the game
        auto advert = w.ads().createInterstitial("i");
        advert->load();
        w.frames(FramesAfter(ts::HouseAdService::kLoadDelay));
        advert->show();
        if (c.click) {
            const ts::Rect close = w.ads().closeButtonRect();
            const ts::Vec2 middle{close.x + close.width / 2, close.y + close.height / 2};
            ts::Input& input = w.engine().input();
            // Each event gets its own input frame, with an engine frame between press and release,
            // so the button sees a press first and a release later.
            input.beginFrame();
            input.fingerDown(-1, middle);
            w.frames(1);
            input.beginFrame();
            input.fingerUp(-1, middle);
        }
        w.frames(c.frames);
        EXPECT_EQ(advert->showing(), c.showing);
        if (!c.showing) {
            // Covers the whole screen: once closed, the advert may leave neither its card nor its
            // button behind.
            const ts::Rect screen{0, 0, float(w.engine().screenWidth()),
                                  float(w.engine().screenHeight())};
            EXPECT_EQ(w.quadsIn(screen), 0);
        }
    }
}

// The same press and release as on the button, but at (5, 5) near the screen's top-left corner, so
// only the place differs from the click that closes.
TEST(HouseAds, AClickOutsideTheButtonLeavesTheAdvertUp) {
    HouseWorld w;
    auto advert = w.ads().createInterstitial("i");
    advert->load();
    w.frames(FramesAfter(ts::HouseAdService::kLoadDelay));
    advert->show();
    ts::Input& input = w.engine().input();
    input.beginFrame();
    input.fingerDown(-1, {5.0f, 5.0f});
    w.frames(1);
    input.beginFrame();
    input.fingerUp(-1, {5.0f, 5.0f});
    w.frames(1);
    EXPECT_TRUE(advert->showing());
}

// Loads stay pending until completeLoads(), which fires the callbacks. That is why "banner 1 show"
// comes after the first show of the advert, although the banner was loaded earlier. A show() that
// has no effect is still recorded, completeLoads() itself is not, and banners and adverts are
// numbered separately, each from 1.
TEST(RecordingAds, RecordsEveryCallInOrder) {
    World w(Provider("recording"));
    ts::RecordingAdService& ads = *ts::RecordingAdService::Of(w.engine());
    auto banner = ads.createBanner("top-unit", ts::BannerPosition::Top);
    banner->load([&] { banner->show(); });
    auto advert = ads.createInterstitial("full-unit");
    advert->load();
    advert->show();
    EXPECT_FALSE(advert->showing());
    ads.completeLoads();
    advert->show();
    EXPECT_TRUE(advert->showing());
    banner->hide();
    banner->destroy();
    advert->destroy();
    const std::vector<std::string> expected = {
        "create banner top-unit top",
        "banner 1 load",
        "create full-screen advert full-unit",
        "full-screen advert 1 load",
        "full-screen advert 1 show",
        "banner 1 show",
        "full-screen advert 1 show",
        "banner 1 hide",
        "banner 1 destroy",
        "full-screen advert 1 destroy",
    };
    EXPECT_EQ(ads.calls(), expected);
}

} // namespace
