#pragma once
// The steps the two HUD hosts (GlobalGameState, Countdownmissile) share around the
// touch-control layer.

#include "engine/Object.h"
#include "render/Camera.h"
#include "ui/TouchControls.h"

class PlayerOptions;

namespace touchhost {

// Start-up: the error lines for a missing controller or camera, then the player's layout and
// opacity from the store, then initialise the controller.
void Start(const ts::Component& host, ts::TouchControls* controls, const ts::Camera* camera);
// The player's layout (standard, mirrored, or their own rectangles) and zone opacity onto the
// controller.
void ApplyOptions(ts::TouchControls& controls, const PlayerOptions& options);
// Every frame: poll the controller, then update its zones (nothing without one).
void Poll(ts::TouchControls* controls);
// GUI pass: draw the controller (nothing without one).
void Draw(ts::TouchControls* controls);

} // namespace touchhost
