/*
 * Loads the player's stored options onto a touch controller before initialising it, then polls and
 * draws it for the host; a missing controller is logged at start and ignored afterwards.
 */
#include "player/TouchHost.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "player/PlayerOptions.h"

#include <algorithm>

namespace touchhost {

void Start(const ts::Component& host, ts::TouchControls* controls, const ts::Camera* camera) {
    if (!controls)
        ts::Log::Error(host.type().name + " on '" + host.object().path() +
                       "': the touch controller is not assigned");
    if (!camera)
        ts::Log::Error("Camera not assigned!");
    // A missing camera is only logged; start-up goes on without it.
    if (!controls)
        return;
    ApplyOptions(*controls, PlayerOptions::Load(host.engine().prefs()));
    controls->initialise();
}

void ApplyOptions(ts::TouchControls& controls, const PlayerOptions& options) {
    controls.mirrored = options.layout == TouchLayout::Mirrored;
    // Cleared first, so switching away from Custom leaves no old rectangles behind.
    controls.customRects.clear();
    if (options.layout == TouchLayout::Custom && options.customLayout)
        controls.customRects.assign(options.customLayout->zones.begin(),
                                    options.customLayout->zones.end());
    // Zero leaves the controller's opacity as it is; 35 becomes 0.35.
    if (options.zoneOpacity > 0)
        controls.opacity = options.zoneOpacity / 100.0f;
    const size_t n = std::min(controls.zones.size(), options.zoneKeys.size());
    for (size_t i = 0; i < n; ++i) {
        ts::TouchZone& z = controls.zones[i];
        // An empty entry puts the zone's own keys back, so clearing a binding undoes it.
        z.keys =
            options.zoneKeys[i].empty() ? z.ownKeys : std::vector<std::string>{options.zoneKeys[i]};
        z.gamepadButton =
            options.zoneButtons[i].empty() ? z.ownGamepadButton : options.zoneButtons[i];
    }
}

void Poll(ts::TouchControls* controls) {
    if (!controls)
        return;
    controls->poll();
    controls->updateZones();
}

void Draw(ts::TouchControls* controls) {
    if (controls)
        controls->draw();
}

} // namespace touchhost
