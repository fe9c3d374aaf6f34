/*
 * Flashes screen images on a hit by setting their alpha to 1, then lets update fade them. The
 * alpha is the only state, so a new hit simply restarts the fade.
 */
#include "player/HittedGUI.h"

#include "engine/Engine.h"
#include "engine/Object.h"

TS_COMPONENT(HittedGUI) {
    t.field("flashImages", &HittedGUI::flashImages);
    t.operation("HittedBullet", &HittedGUI::HittedBullet);
    t.operation("HittedMissile", &HittedGUI::HittedMissile);
}

void HittedGUI::light(size_t index) {
    // A pick beyond a short list flashes nothing.
    if (index >= flashImages.size())
        return;
    if (ts::Image* image = flashImages[index].get())
        image->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void HittedGUI::HittedBullet() {
    // The picks are independent: both may land on one image, which then flashes alone.
    for (int pick = 0; pick < kBulletPicks; ++pick)
        light(static_cast<size_t>(engine().random().range(0, kBulletImages)));
}

void HittedGUI::HittedMissile() {
    for (size_t i = 0; i < flashImages.size(); ++i)
        light(i);
}

void HittedGUI::update() {
    // At 60 frames per second this is 0.01 a frame, about 100 frames from opaque to clear.
    const float fade = kFadePerSecond * engine().time().deltaTime;
    for (const ts::Ref<ts::Image>& ref : flashImages) {
        ts::Image* image = ref.get();
        if (image && image->color.a > 0.0f)
            image->color = {1.0f, 1.0f, 1.0f, image->color.a - fade};
    }
}
