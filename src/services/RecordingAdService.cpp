/*
 * Stands in for an advert provider by writing down calls instead of showing anything. Each handle
 * passes its calls as text to the service's `record`, and keeps simple flags that answer the
 * game's queries. No clock and no network are involved: a load stays pending until `completeLoads`
 * is called, and then succeeds. Handles point back to the service until its destructor clears the
 * pointer.
 */
#include "services/RecordingAdService.h"

namespace ts {

TS_AD_PROVIDER(RecordingAdService, "recording");

namespace {

const char* PositionName(BannerPosition p) {
    return p == BannerPosition::Top ? "top" : "bottom";
}

} // namespace

class RecordingBanner : public BannerView {
public:
    RecordingBanner(RecordingAdService& service, int number)
        : service_(&service), name_("banner " + std::to_string(number)) {}

    // A repeated load before completion replaces the callback and still completes once. After
    // `destroy` the call is recorded but never becomes pending, so its callback is not run.
    void load(std::function<void()> onLoaded) override {
        say("load");
        onLoaded_ = std::move(onLoaded);
        pending_ = !destroyed_;
    }
    // Does not depend on loading: `visible()` is true as soon as the game asks, even with nothing
    // loaded.
    void show() override {
        say("show");
        visible_ = !destroyed_;
    }
    void hide() override {
        say("hide");
        visible_ = false;
    }
    void destroy() override {
        say("destroy");
        destroyed_ = true;
        visible_ = loaded_ = pending_ = false;
        onLoaded_ = nullptr;
    }
    bool loaded() const override { return loaded_; }
    bool visible() const override { return visible_; }

    void complete() {
        if (!pending_)
            return;
        // The flags change before the callback runs, so it sees `loaded()` as true and may call
        // `load` again; that new load waits for the next `completeLoads`. Moving the callback out
        // first keeps the running function from being overwritten by such a call.
        pending_ = false;
        loaded_ = true;
        if (auto notify = std::move(onLoaded_))
            notify();
    }
    void detach() { service_ = nullptr; }

private:
    void say(const char* call) const {
        if (service_)
            service_->record(name_ + " " + call);
    }

    RecordingAdService* service_; // cleared by the service's destructor
    std::string name_;
    std::function<void()> onLoaded_;
    bool pending_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

class RecordingInterstitial : public Interstitial {
public:
    RecordingInterstitial(RecordingAdService& service, int number)
        : service_(&service), name_("full-screen advert " + std::to_string(number)) {}

    void load() override {
        say("load");
        pending_ = !destroyed_;
    }
    void show() override {
        say("show");
        // A show before the load has completed is recorded but has no effect and is not
        // remembered. Showing does not use up the load, and an advert on screen stays there until
        // `destroy`, as there is no timer or close button.
        showing_ = loaded_;
    }
    void destroy() override {
        say("destroy");
        destroyed_ = true;
        loaded_ = showing_ = pending_ = false;
    }
    bool loaded() const override { return loaded_; }
    bool showing() const override { return showing_; }

    void complete() {
        // An advert loaded earlier stays loaded when nothing is pending. There is no callback
        // here, so the game has to poll `loaded()`.
        loaded_ = loaded_ || pending_;
        pending_ = false;
    }
    void detach() { service_ = nullptr; }

private:
    void say(const char* call) const {
        // After the service is gone, calls still change the handle's flags but are no longer
        // recorded.
        if (service_)
            service_->record(name_ + " " + call);
    }

    RecordingAdService* service_; // cleared by the service's destructor
    std::string name_;
    bool pending_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

RecordingAdService::RecordingAdService(Engine&) {}

RecordingAdService::~RecordingAdService() {
    for (auto& b : banners_)
        b->detach();
    for (auto& i : interstitials_)
        i->detach();
}

RecordingAdService* RecordingAdService::Of(Engine& engine) {
    // Null when the engine has no advert service or runs a different provider, so callers can use
    // it to test for this one.
    return dynamic_cast<RecordingAdService*>(engine.system<AdService>());
}

std::shared_ptr<BannerView> RecordingAdService::createBanner(const std::string& unitId,
                                                             BannerPosition position) {
    record("create banner " + unitId + " " + PositionName(position));
    // Numbers start at 1 and are counted separately for each kind: the second banner records
    // "banner 2 show", while the first full-screen advert is "full-screen advert 1". Removing
    // handles from the list would make numbers repeat.
    banners_.push_back(std::make_shared<RecordingBanner>(*this, int(banners_.size()) + 1));
    return banners_.back();
}

std::shared_ptr<Interstitial> RecordingAdService::createInterstitial(const std::string& unitId) {
    record("create full-screen advert " + unitId);
    interstitials_.push_back(
        std::make_shared<RecordingInterstitial>(*this, int(interstitials_.size()) + 1));
    return interstitials_.back();
}

void RecordingAdService::completeLoads() {
    // Iterates over a copy, because a callback may create a banner and so reallocate the list. A
    // banner created that way stays pending until the next call, whereas a full-screen advert
    // loaded in a banner's callback completes in this one, as those are handled afterwards from
    // the live list.
    const auto banners = banners_;
    for (const auto& b : banners)
        b->complete();
    for (const auto& i : interstitials_)
        i->complete();
}

} // namespace ts
