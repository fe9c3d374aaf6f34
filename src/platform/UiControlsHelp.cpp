/*
 * Returns one string literal of four lines, with no newline after the last. It lives as long as
 * the program, so callers must not free it. The wording is fixed text, not built from the
 * bindings, and has to be edited along with them.
 */
#include "platform/UiControlsHelp.h"

namespace ts {

const char* ControlsHelpText() {
    return "Steer (tilt): arrow keys or A / D, gamepad left stick, mouse (M toggles)\n"
           "Forward: W or right shoulder (RB)    Reverse: S or left shoulder (LB)\n"
           "Gun: Space or J, gamepad A    Missile: K or B    Guided missile: L or X\n"
           "Pause and back: Escape    Menus: Tab or arrows, Enter or gamepad A";
}

} // namespace ts
