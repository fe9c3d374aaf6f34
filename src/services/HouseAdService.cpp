/*
 * Provides home-made adverts that behave like a network's: a banner strip and a full-screen card,
 * both drawn with the game's own Gui. The service and the game share ownership of each handle,
 * while the handle points back to the service with a raw pointer that the service's destructor
 * clears. Calls from the game only change a handle's flags; time passes in beginFrame, which ticks
 * every handle, ends loads, runs banner callbacks and then drops handles nobody needs. endGui
 * draws whatever the flags then allow. Layout comes from the service's rect methods, so drawing
 * and click testing use the same geometry.
 */
#include "services/HouseAdService.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "services/AppServices.h"

#include <algorithm>
#include <cmath>

namespace ts {

TS_AD_PROVIDER(HouseAdService, "house");

namespace {

void Say(const std::string& what) {
    Log::Info("ads(house): " + what);
}

// The largest size up to `size` (pixels) at which `text`, wrapped to the box, fits it.
float FitTextSize(Gui& gui, const std::string& text, float size, const Rect& box) {
    constexpr float kSmallest = 6.0f;
    while (size > kSmallest) {
        const Vec2 extent = gui.measureText(text, size, box.width);
        if (extent.x <= box.width && extent.y <= box.height)
            break;
        size *= 0.92f;
    }
    return std::max(size, kSmallest);
}

const char* PositionName(BannerPosition p) {
    return p == BannerPosition::Top ? "top" : "bottom";
}

// A load under way: it ends after the delay, well or badly as the network was when it began.
struct PendingLoad {
    bool active = false;
    bool succeeds = false;
    float remaining = 0.0f; // seconds

    // Calling this during a running load restarts the delay and takes the network's state afresh,
    // so two quick loads end as one.
    void begin(bool reachable) {
        active = true;
        succeeds = reachable;
        remaining = HouseAdService::kLoadDelay;
    }
    // True on the frame the load ends.
    bool tick(float dt) {
        // Clearing `active` makes the end reported once per load. With the 0.5 s delay and frames
        // of 0.2 s, `remaining` goes 0.3, 0.1, -0.1, and the third tick returns true.
        if (!active)
            return false;
        remaining -= dt;
        if (remaining > 0.0f)
            return false;
        active = false;
        return true;
    }
};

} // namespace

// --- the banner ---

class HouseBanner : public BannerView {
public:
    HouseBanner(HouseAdService& service, std::string unitId, BannerPosition position)
        : service_(&service), unitId_(std::move(unitId)), position_(position) {}

    // A second load before the first ends replaces the callback and restarts the delay. `loaded_`
    // is left alone, so a banner that is already up stays on screen while it reloads.
    void load(std::function<void()> onLoaded) override {
        if (!live("load"))
            return;
        onLoaded_ = std::move(onLoaded);
        pending_.begin(service_->networkReachable());
    }
    // Records only the wish to be seen: a banner shown before its load ends appears on the first
    // draw after `loaded_` turns true.
    void show() override {
        if (live("show"))
            visible_ = true;
    }
    void hide() override {
        if (live("hide"))
            visible_ = false;
    }
    // Clearing the pending load and the callback guarantees that nothing is reported to the game
    // after this, and frees whatever the callback had captured.
    void destroy() override {
        if (!live("destroy"))
            return;
        destroyed_ = true;
        visible_ = false;
        loaded_ = false;
        pending_.active = false;
        onLoaded_ = nullptr;
    }
    bool loaded() const override { return loaded_; }
    bool visible() const override { return visible_; }

    // --- driven by the service ---
    void tick(float dt) {
        if (!pending_.tick(dt))
            return;
        // A failure is only logged: the callback does not run, and a banner loaded earlier keeps
        // `loaded_` and goes on being drawn.
        if (!pending_.succeeds) {
            Say(describe() + " failed to load: no network");
            return;
        }
        loaded_ = true;
        Say(describe() + " loaded");
        // Moved out first: the callback may load this banner again.
        if (auto notify = std::move(onLoaded_))
            notify();
    }
    void draw(Gui& gui) const {
        // Three separate conditions: the load has ended well, the game asked for the banner, and
        // the service is not hiding banners as a whole. The last leaves `visible_` untouched, so
        // the banner returns by itself.
        if (!loaded_ || !visible_ || service_->bannersHidden())
            return;
        const Rect r = service_->bannerRect(position_);
        // Light on the game's dark menus, so it reads as an advert and not as a panel.
        gui.setColor({0.96f, 0.95f, 0.9f, 1.0f});
        gui.drawRect(r);
        gui.setColor({0.95f, 0.55f, 0.1f, 1.0f});
        gui.drawRect({r.x, r.y, r.height * 0.12f, r.height});
        gui.setColor({0.1f, 0.12f, 0.18f, 1.0f});
        // Right of the accent, with a margin; wrapped and shrunk until it fits the strip.
        const float margin = r.height * 0.2f;
        // For a strip 320 by 50 the accent is 6 wide and the margin 10, so the box starts 16 from
        // the left, is 294 wide and 40 high, and the text is tried from size 16 downwards.
        const Rect box{r.x + r.height * 0.12f + margin, r.y + r.height * 0.1f,
                       r.width - r.height * 0.12f - 2.0f * margin, r.height * 0.8f};
        const char* text = "More helicopter missions from the Tiltstrike team";
        gui.drawText(box, text, FitTextSize(gui, text, r.height * 0.32f, box), TextAlign::Center,
                     true);
        gui.resetState();
    }
    // Decides whether the service may let go of the banner. A count of 1 means only the service's
    // list still holds it; even then it is kept while visible, so a game that drops its handle
    // does not lose the strip, and while loading, so the callback still runs.
    bool abandoned(long useCount) const {
        return destroyed_ || !service_ || (useCount == 1 && !visible_ && !pending_.active);
    }
    void detach() { service_ = nullptr; }

private:
    std::string describe() const {
        return "banner '" + unitId_ + "' (" + PositionName(position_) + ")";
    }
    // Logs the call; false when the banner can no longer act.
    bool live(const char* call) const {
        // Logged before the check, so calls on a destroyed or detached banner show up in the log
        // although they change nothing. `describe` must therefore not use `service_`.
        Say(describe() + " " + call);
        return service_ && !destroyed_;
    }

    HouseAdService* service_; // cleared by the service's destructor
    std::string unitId_;
    BannerPosition position_;
    std::function<void()> onLoaded_;
    PendingLoad pending_;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

// --- the full-screen advert ---

class HouseInterstitial : public Interstitial {
public:
    HouseInterstitial(HouseAdService& service, std::string unitId)
        : service_(&service), unitId_(std::move(unitId)) {}

    // May be called while the advert is on screen, to have the next one ready: loading and showing
    // are tracked by separate flags.
    void load() override {
        if (live("load"))
            pending_.begin(service_->networkReachable());
    }
    void show() override {
        if (!live("show"))
            return;
        // An early show is not remembered: the game has to call again once `loaded()` is true. An
        // advert already on screen carries on undisturbed.
        if (!loaded_) {
            Say(describe() + " not loaded yet: nothing shown");
            return;
        }
        // A network's advert is spent once seen: another show needs another load.
        loaded_ = false;
        showing_ = true;
        remaining_ = HouseAdService::kShowSeconds;
    }
    void destroy() override {
        if (!live("destroy"))
            return;
        destroyed_ = true;
        loaded_ = false;
        showing_ = false;
        pending_.active = false;
    }
    bool loaded() const override { return loaded_; }
    bool showing() const override { return showing_; }

    // --- driven by the service ---
    void tick(float dt, const Input& input) {
        if (pending_.tick(dt)) {
            // Unlike the banner, a failed load here also clears the result of an earlier
            // successful one, so `loaded()` reflects the latest load to end.
            loaded_ = pending_.succeeds;
            Say(describe() + (loaded_ ? " loaded" : " failed to load: no network"));
        }
        if (!showing_)
            return;
        // The clock is checked before the button, so if both would end the advert in the same
        // frame it is logged as closed by itself.
        remaining_ -= dt;
        if (remaining_ <= 0.0f)
            close("closed by itself");
        else if (closeClicked(input))
            close("closed by the player");
    }
    void draw(Gui& gui) const {
        if (!showing_)
            return;
        gui.setColor({0.0f, 0.0f, 0.0f, 0.85f});
        gui.drawRect({0.0f, 0.0f, gui.screenWidth(), gui.screenHeight()});
        const Rect card = service_->cardRect();
        gui.setColor({0.1f, 0.16f, 0.26f, 1.0f});
        gui.drawRect(card);
        gui.setColor({0.95f, 0.6f, 0.1f, 1.0f});
        gui.drawRect({card.x, card.y, card.width, card.height * 0.06f});
        gui.setColor({1.0f, 1.0f, 1.0f, 1.0f});
        const float line = card.height * 0.1f;
        gui.drawText({card.x, card.y + card.height * 0.3f, card.width, line}, "TILTSTRIKE", line,
                     TextAlign::Center);
        gui.drawText({card.x, card.y + card.height * 0.5f, card.width, line * 0.6f},
                     "Thirty missions. One helicopter. Fly them all.", line * 0.45f,
                     TextAlign::Center);
        // Rounded up, so 4.2 seconds left reads "5 s" and the last fraction reads "1 s". Zero does
        // not appear, because `tick` closes the advert once the time reaches it.
        gui.drawText({card.x, card.y + card.height * 0.85f, card.width, line * 0.5f},
                     "closes in " + std::to_string(int(std::ceil(remaining_))) + " s", line * 0.35f,
                     TextAlign::Center);
        const Rect close = service_->closeButtonRect();
        gui.setColor({0.85f, 0.2f, 0.2f, 1.0f});
        gui.drawRect(close);
        gui.setColor({1.0f, 1.0f, 1.0f, 1.0f});
        gui.drawText(close, "X", close.height * 0.7f, TextAlign::Center);
        gui.resetState();
    }
    // Same rule as for the banner, with showing in place of visible: an advert on screen stays
    // until it closes even if the game has dropped its handle. One that is loaded but not shown
    // goes once only the service holds it, since nobody could show it any more.
    bool abandoned(long useCount) const {
        return destroyed_ || !service_ || (useCount == 1 && !showing_ && !pending_.active);
    }
    void detach() { service_ = nullptr; }

private:
    std::string describe() const { return "full-screen advert '" + unitId_ + "'"; }
    bool live(const char* call) const {
        Say(describe() + " " + call);
        return service_ && !destroyed_;
    }
    // A finger (or the mouse button) lifted over the close button this frame.
    bool closeClicked(const Input& input) const {
        // Taken from the same rect that `draw` uses, so the area that reacts is the red square the
        // player sees. Only the lifting point counts: a press that began elsewhere and ends here
        // closes the advert too.
        const Rect close = service_->closeButtonRect();
        return std::any_of(input.fingers().begin(), input.fingers().end(),
                           [&](const Finger& f) { return f.ended && close.contains(f.position); });
    }
    void close(const char* how) {
        showing_ = false;
        Say(describe() + " " + how);
    }

    HouseAdService* service_; // cleared by the service's destructor
    std::string unitId_;
    PendingLoad pending_;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    float remaining_ = 0.0f; // seconds left on screen
};

// --- the service ---

HouseAdService::HouseAdService(Engine& engine) : engine_(engine) {}

// The game may hold handles longer than the service lives. Clearing their back pointers turns
// later calls into log lines instead of uses of a dead service.
HouseAdService::~HouseAdService() {
    for (auto& b : banners_)
        b->detach();
    for (auto& i : interstitials_)
        i->detach();
}

// The list holds a second reference beside the returned one, which is what lets a visible or
// loading banner outlive the game's handle.
std::shared_ptr<BannerView> HouseAdService::createBanner(const std::string& unitId,
                                                         BannerPosition position) {
    Say("create banner '" + unitId + "' (" + PositionName(position) + ")");
    banners_.push_back(std::make_shared<HouseBanner>(*this, unitId, position));
    return banners_.back();
}

std::shared_ptr<Interstitial> HouseAdService::createInterstitial(const std::string& unitId) {
    Say("create full-screen advert '" + unitId + "'");
    interstitials_.push_back(std::make_shared<HouseInterstitial>(*this, unitId));
    return interstitials_.back();
}

bool HouseAdService::coversScreen() const {
    for (const auto& i : interstitials_)
        if (i->showing())
            return true;
    return false;
}

bool HouseAdService::networkReachable() const {
    // Without an AppServices system the network counts as unreachable, so every load fails after
    // its delay.
    const AppServices* app = engine_.system<AppServices>();
    return app && app->networkReachable();
}

Rect HouseAdService::bannerRect(BannerPosition position) const {
    return StandardBannerRect(
        {static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())},
        position);
}

Rect HouseAdService::cardRect() const {
    const float w = float(engine_.screenWidth()), h = float(engine_.screenHeight());
    // Below a top banner, which stays up over the card.
    const Rect banner = bannerRect(BannerPosition::Top);
    // The card starts at 12% of the height or 1% below the top banner's strip, whichever is lower
    // on screen, and its bottom edge stays at 88%. At height 1000, a strip ending at 50 gives top
    // 120 and card height 760; one ending at 150 gives 160 and 720. The strip's space is kept free
    // whether or not a banner is up.
    const float top = std::max(h * 0.12f, banner.y + banner.height + h * 0.01f);
    return {w * 0.15f, top, w * 0.7f, h * 0.88f - top};
}

Rect HouseAdService::closeButtonRect() const {
    const Rect card = cardRect();
    // A tenth of the card's height, but at least 32 so that it stays large enough for a finger on
    // small screens. A card 760 high gives a side of 76, set 15.2 in from the right edge and 22.8
    // down; a card 200 high would give 20 and gets 32.
    const float side = std::max(32.0f, card.height * 0.1f);
    return {card.x + card.width - side * 1.2f, card.y + side * 0.3f, side, side};
}

void HouseAdService::beginFrame() {
    const float dt = engine_.time().unscaledDeltaTime;
    {
        // Ticking may run game callbacks that create adverts: iterate over copies, gone
        // before the abandoned handles are counted.
        const auto banners = banners_;
        for (const auto& b : banners)
            b->tick(dt);
        // Copied only after the banners have ticked, so a full-screen advert created in a banner's
        // callback is already ticked this frame, while a banner created there waits for the next
        // one.
        const auto interstitials = interstitials_;
        for (const auto& i : interstitials)
            i->tick(dt, engine_.input());
    }
    dropAbandoned();
}

// Must run when no temporary copies of the lists exist, or `use_count` would never be 1. A
// destroyed handle is dropped even while the game holds it, so the destructor will not detach it;
// its `destroyed_` flag is then what keeps it from using `service_`.
void HouseAdService::dropAbandoned() {
    std::erase_if(banners_, [](const auto& b) { return b->abandoned(b.use_count()); });
    std::erase_if(interstitials_, [](const auto& i) { return i->abandoned(i.use_count()); });
}

void HouseAdService::endGui() {
    // Without a Gui nothing is drawn, but loads and the advert's clock still run in `beginFrame`.
    Gui* gui = engine_.system<Gui>();
    if (!gui)
        return;
    gui->resetState();
    for (const auto& b : banners_)
        b->draw(*gui);
    for (const auto& i : interstitials_)
        i->draw(*gui);
}

} // namespace ts
