/*
 * Runs the interface's share of each frame: tilt, then pointer, then focus, and later the canvas
 * and focus drawing. Pointer and focus work from one target list collected per frame, and focus is
 * told whether the pointer was just pressed, so the pointer must go first. An active touch-control
 * layer turns menu focus off.
 */
#include "ui/UiSystem.h"

#include "engine/Scene.h"
#include "render/Gui.h"
#include "services/AdService.h"
#include "ui/Canvas.h"
#include "ui/TouchControls.h"

namespace ts {

// After the window system (90), whose beginFrame pumps the platform's events into Input.
TS_SYSTEM(UiSystem, 95);

UiSystem& UiSystem::Of(Engine& engine) {
    return *engine.system<UiSystem>();
}

bool UiSystem::touchControlsActive() const {
    const Scene* scene = engine_.scene();
    if (!scene)
        return false;
    for (const TouchControls* t : scene->findComponents<TouchControls>())
        if (t->isActiveAndEnabled() && !t->zones.empty())
            return true;
    return false;
}

void UiSystem::beginFrame() {
    Scene* scene = engine_.scene();
    if (!scene)
        return;
    Input& input = engine_.input();
    const bool menus = !touchControlsActive();
    const Vec2 screen{static_cast<float>(engine_.screenWidth()),
                      static_cast<float>(engine_.screenHeight())};
    // Updated before the advert check, so tilt keeps running while an advert covers the screen.
    tilt_.update(input, screen, engine_.time().unscaledDeltaTime, !menus);
    // A full-screen advert takes every press until it closes.
    if (const AdService* ads = engine_.system<AdService>(); ads && ads->coversScreen()) {
        // Dropping the claims means a finger held since before the advert clicks nothing when it
        // lifts afterwards.
        pointer_.reset();
        return;
    }
    const std::vector<UiTarget> targets = CollectPointerTargets(*scene);
    pointer_.update(*scene, input, targets);
    // Read after the pointer update, so a page opened by this frame's click already holds the
    // focus back.
    const bool keyPageShown = keyPage_ && keyPage_->activeInHierarchy();
    focus_.update(input, targets, menus && !keyPageShown, pointer_.pressedThisFrame());
}

void UiSystem::beginGui() {
    Gui* gui = engine_.system<Gui>();
    if (!gui || !engine_.scene())
        return;
    for (const Canvas* canvas : CanvasesInDrawOrder(*engine_.scene()))
        canvas->draw(*gui);
    gui->resetState();
}

void UiSystem::endGui() {
    if (Gui* gui = engine_.system<Gui>())
        focus_.draw(*gui);
}

void UiSystem::sceneLoaded(Scene& scene) {
    pointer_.reset();
    focus_.clear();
}

} // namespace ts
