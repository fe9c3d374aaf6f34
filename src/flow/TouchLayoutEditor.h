#pragma once
// The touch-layout editor (on "Canvas", beside the settings panel, whose "Edit layout" opens
// it): the whole screen stands for the flying screen, with the part outside the safe area
// shaded, and each of the five zones is a labelled rectangle in the place it will have. Over a
// mission the places of its HUD (the canvas's small items and the radar) are outlined too, for
// the player to keep clear of; they do not stop a zone.
//
//   finger or mouse     drag a zone to move it, one of its corners to resize it
//   Tab / Shift+Tab     pick the next / previous zone (gamepad: right / left shoulder)
//   arrow keys, d-pad   move the picked zone; with Shift (gamepad: Y held) resize it from
//                       its bottom-right corner; held, it keeps going
//   R (gamepad X)       "Reset layout": the standard places again
//   Return (gamepad A)  "Done": the layout is stored and becomes the one in use
//   back key (gamepad B) leave without storing
// Zones keep inside the safe area, keep every side at least a tenth of the screen's shorter
// side, and stop against one another and the editor's bar (see CustomLayout.h). A change of
// screen size while it is open keeps each zone's share of the screen.
//
// The page is found under `page`: "Bar" (the buttons and the help lines, kept below a top
// notch) and "Bar/Selected", the picked zone's name.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/CustomLayout.h"

#include <optional>
#include <vector>

class TouchLayoutEditor : public ts::Component {
public:
    ts::Ref<ts::Object> page; // the editor's page, set in the scene

    // --- state ---
    int selected = 0;      // the picked zone
    ZoneArranger arranger; // the zones in pixels of the current screen, and the rules

    // --- moments ---
    // Takes the arrow keys from the menu focus while the page is shown.
    void start() override;
    // Drags, keys and gamepad buttons while the page is shown.
    void update() override;
    // Draws the safe area and the zones over the page.
    void onGUI() override;

    // Shows the page with `layout` (none: the standard places).
    void open(const std::optional<CustomLayout>& layout);
    // Whether the page is shown.
    bool isOpen() const;

    // --- operations (button bindings) ---
    void ResetLayout();
    // Stores the layout through the settings panel and goes back to it.
    void Done();
    // Goes back to the settings panel without storing.
    void Cancel();
    void NextZone();
    void PreviousZone();

private:
    struct Drag {
        long finger = 0;
        int zone = 0;
        int corner = -1; // ZoneArranger::Corner, or -1 to move the whole zone
        ts::Vec2 from{0.0f};
        ts::Rect start;
    };

    ts::Vec2 screen() const;
    // Rules for the current screen: bounds, minimum, the bar; zones rescaled after a resize.
    void fitScreen();
    void placeBar();
    // The outlines of the mission's HUD behind the page (none in the menus).
    void collectHud();
    void pointer();
    void keys();
    // The drag a finger touching down at `at` begins, if it lands on a zone or a corner.
    std::optional<Drag> grab(long finger, ts::Vec2 at) const;
    float handleReach(const ts::Rect& zone) const;
    void close();

    std::optional<Drag> drag_;
    std::vector<ts::Rect> hud_; // pixels
    ts::Vec2 laidFor_{0.0f};    // the screen size the zones are in pixels of
    float heldFor_ = 0.0f;      // seconds an arrow has been held
    bool barPlaced_ = false;
    ts::Vec2 barOffsetMin_{0.0f}, barOffsetMax_{0.0f}; // the bar's place from the scene
};
