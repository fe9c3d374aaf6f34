#pragma once
// The desktop controls in a few lines, for the pause panel (a Text's `text`, or SetText).

namespace ts {

// The keyboard, mouse and gamepad mapping of the flight and the menus, lines split by '\n'.
const char* ControlsHelpText();

} // namespace ts
