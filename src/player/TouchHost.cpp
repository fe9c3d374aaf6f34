#include "player/TouchHost.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "player/PlayerOptions.h"

namespace touchhost {

void Start(const ts::Component& host, ts::TouchControls* controls, const ts::Camera* camera) {
    if (!controls)
        ts::Log::Error(host.type().name + " on '" + host.object().path() +
                       "': the touch controller is not assigned");
    if (!camera)
        ts::Log::Error("Camera not assigned!");
    if (!controls)
        return;
    ApplyOptions(*controls, PlayerOptions::Load(host.engine().prefs()));
    controls->initialise();
}

void ApplyOptions(ts::TouchControls& controls, const PlayerOptions& options) {
    controls.mirrored = options.layout == TouchLayout::Mirrored;
    if (options.zoneOpacity > 0)
        controls.opacity = options.zoneOpacity / 100.0f;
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
