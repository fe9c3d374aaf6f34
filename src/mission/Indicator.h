#pragma once
// The aiming cross on the player's helicopter: drawn near the screen centre in the GUI pass,
// which also stores the screen point of its centre for the launchers' aiming ray. Disabled, it
// draws nothing and keeps its last aimPoint.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "render/Gui.h"

class Indicator : public ts::Component {
public:
    // --- configuration ---
    ts::Texture crosshair; // the aiming cross (required)
    int offsetX = 0;       // GUI pixels, shift of the cross from its base position
    int offsetY = 0;       // GUI pixels, downwards
    // False while a card covers the middle of the screen (the mission's briefing): the cross
    // is left out of the frame, but aimPoint still follows the screen.
    bool crossDrawn = true;

    // --- state ---
    // Centre of the drawn cross in screen pixels from the BOTTOM LEFT, y up; written every pass.
    ts::Vec2 aimPoint{0.0f, 0.0f};

    // --- moments ---
    // Logs a missing crosshair once.
    void start() override;
    // Draws the cross into a square of side H / 15 and updates aimPoint.
    void onGUI() override;

    // --- queries ---
    // Where the cross is drawn on the current screen (GUI pixels, top-left origin).
    ts::Rect crossRect() const;
};
