/*
 * Keeps the controls text as one literal and copies it once into the neighbouring Text on waking.
 */
#include "ui/UiControlsHelp.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "ui/Text.h"

namespace ts {

TS_COMPONENT(UiControlsHelp) {}

// Written by hand, not built from the bindings: a changed default in TouchControls must be
// repeated here.
const char* ControlsHelpText() {
    return "Steer (tilt): arrow keys or A / D, gamepad left stick, mouse (M toggles)\n"
           "Forward: W or right shoulder (RB)    Reverse: S or left shoulder (LB)\n"
           "Gun: Space or J, gamepad A    Missile: K or B    Guided missile: L or X\n"
           "Pause and back: Escape    Menus: Tab or arrows, Enter or gamepad A";
}

void UiControlsHelp::awake() {
    Text* text = object().getComponent<Text>();
    if (!text) {
        Log::Warning("UiControlsHelp on '" + object().path() + "' has no Text to fill");
        return;
    }
    text->text = ControlsHelpText();
}

} // namespace ts
