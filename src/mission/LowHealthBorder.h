#pragma once
// The low-health warning for players who cannot hear the game: a red border round the screen
// that pulses while the helicopter's health is at or below `threshold` of full health (and
// above 0). Shown only when the player turned it on in the settings panel (stored as
// LowHealthWarning); off, the HUD is as it always was.

#include "engine/Component.h"
#include "render/Gui.h"

#include <array>

class LowHealthBorder : public ts::Component {
public:
    // --- configuration ---
    float threshold = 0.25f; // share of GlobalGameState::maxHealth at which the border shows
    float pulseHz = 1.5f;    // pulses per second of game time
    // Border width as a share of the screen's shorter side: thin enough to stay clear of the
    // HUD's corner parts, which sit a little further in at every HUD scale.
    float widthShare = 0.01f;

    // --- state ---
    bool enabled = false; // the stored option, read at start and set by the settings panel
    bool showing = false; // the border is drawn this frame

    // --- moments ---
    // Reads the stored option.
    void start() override;
    // Decides from the player's health whether the border shows.
    void update() override;
    // Draws the border, its alpha following the pulse.
    void onGUI() override;

    // The border's four stripes (top, bottom, left, right) on a screen of `width` x `height`
    // GUI pixels, from the top left.
    std::array<ts::Rect, 4> stripes(float width, float height) const;
};
