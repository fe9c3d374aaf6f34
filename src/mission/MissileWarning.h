#pragma once
// The missile warning for players who cannot hear the game: while an enemy guided missile is
// homing on the helicopter (the object named "Player"), the child object named "Text" (the
// warning line) is shown; otherwise it is hidden. Works only when the player turned it on in
// the settings panel (stored as MissileWarning); off, the line never shows.

#include "engine/Component.h"

class MissileWarning : public ts::Component {
public:
    // --- state ---
    bool enabled = false;  // the stored option, read at start and set by the settings panel
    bool tracking = false; // a missile is homing on the helicopter this frame

    // --- moments ---
    // Reads the stored option and hides the line.
    void start() override;
    // Looks for a missile homing on the helicopter and shows or hides the line.
    void update() override;
};
