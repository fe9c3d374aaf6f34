#include "player/TouchHost.h"

#include "engine/Log.h"
#include "engine/TypeRegistry.h"

namespace touchhost {

void Start(const ts::Component& host, ts::TouchControls* controls, const ts::Camera* camera) {
    if (!controls)
        ts::Log::Error(host.type().name + " on '" + host.object().path() +
                       "': the touch controller is not assigned");
    if (!camera)
        ts::Log::Error("Camera not assigned!");
    if (controls)
        controls->initialise();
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
