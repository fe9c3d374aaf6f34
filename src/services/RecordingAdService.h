#pragma once
// The recording advertising provider ("adProvider": "recording"), for tests: records every
// call in order and loads only when the test says so.
//
// Calls read "create banner <unit> top", "banner 1 load", "banner 1 show",
// "create full-screen advert <unit>", "full-screen advert 1 show", ... (handles numbered from
// 1 in creation order, per kind).

#include "services/AdService.h"

#include <memory>
#include <string>
#include <vector>

namespace ts {

class RecordingBanner;
class RecordingInterstitial;

class RecordingAdService : public AdService {
public:
    explicit RecordingAdService(Engine& engine);
    ~RecordingAdService() override;

    std::shared_ptr<BannerView> createBanner(const std::string& unitId,
                                             BannerPosition position) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;

    // Every call so far, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Completes every load asked for and not yet completed (banners notify their callback).
    void completeLoads();
    // The recording provider of an engine, or nullptr when another provider is in use.
    static RecordingAdService* Of(Engine& engine);

    // --- used by the handles ---
    void record(const std::string& call) { calls_.push_back(call); }

private:
    std::vector<std::string> calls_;
    std::vector<std::shared_ptr<RecordingBanner>> banners_;
    std::vector<std::shared_ptr<RecordingInterstitial>> interstitials_;
};

} // namespace ts
