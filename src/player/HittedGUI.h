#pragma once
// The full-screen hit flash: white images that light up when an enemy projectile hits the
// helicopter and fade out over 5/3 seconds of scaled time.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Image.h"

#include <vector>

class HittedGUI : public ts::Component {
public:
    // Images covering the screen, white; their alpha carries the flash. At least five.
    std::vector<ts::Ref<ts::Image>> flashImages;

    // An enemy bullet hit: two random picks among the first five images turn opaque.
    void HittedBullet();
    // An enemy rocket hit: every image turns opaque.
    void HittedMissile();
    // Every frame: each lit image loses 0.6 alpha per second; no clamp, so the last step may
    // leave it slightly below 0, which shows as transparent and stops the fade.
    void update() override;

private:
    static constexpr float kFadePerSecond = 0.6f;
    static constexpr int kBulletPicks = 2;
    static constexpr int kBulletImages = 5;

    void light(size_t index);
};
