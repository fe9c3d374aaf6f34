#pragma once
// The desktop controls in a few lines, for the pause panel: put a UiControlsHelp next to a Text
// (it fills the text when it wakes), or read ControlsHelpText() from code.

#include "engine/Component.h"

namespace ts {

// The keyboard, mouse and gamepad mapping of the flight and the menus, lines split by '\n'.
const char* ControlsHelpText();

class UiControlsHelp : public Component {
public:
    // Writes ControlsHelpText() into the Text of this object (a log line when there is none).
    void awake() override;
};

} // namespace ts
