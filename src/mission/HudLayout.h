#pragma once
// The HUD scale (on "Canvas" of every mission): grows or shrinks the in-flight HUD on top of
// the canvas scale, each element about the corner or edge it is anchored to: the canvas
// elements listed in `elements` (the mission name, health bar, enemy count, ammunition
// counters, the exit, pause and mute buttons, and the warning banners), and the radar. The
// touch zones keep their size (the touch host scales only their drawn icons, inside them).
//
// Fitting rule: the elements hung on one anchor form a group that is sized together (so they
// never close in on one another). Starting from the layout as designed (every group at 1,
// which fits every screen from 800 x 480 up), each group in turn (in list order, the radar
// last) takes the first scale, from the asked one back towards 1 in steps of 0.05, at which
// everything it draws stays on the screen and clear of every other group, every touch zone,
// the aiming cross and the top-centre strip of a standard advert banner; where none fits, it
// keeps 1. So a scale never makes the HUD clip or cover anything the designed layout left
// clear, and it takes the asked size wherever there is room. It is fitted again when the screen
// size or the asked scale changes.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "render/Gui.h"

#include <optional>
#include <vector>

class HudLayout : public ts::Component {
public:
    // --- configuration ---
    std::vector<ts::Ref<ts::Object>> elements; // canvas elements with a UiRect, in fitting order

    // --- state ---
    float requested = 1.0f;    // the asked scale: the stored HudScale percent / 100
    std::vector<float> scales; // the scale each element got, in list order
    float radarScale = 1.0f;   // the scale the radar got

    // --- moments ---
    // Reads the stored HUD scale.
    void start() override;
    // Fits the HUD again when the screen size or the asked scale has changed.
    void update() override;

    // --- operations ---
    // Asks for a new scale (the settings panel); fitted in the next update.
    void setRequested(float scale);

    // What an element draws on screen now (GUI pixels): the union of its images' rectangles
    // and its texts' laid-out lines, over the object and everything under it, shown or not
    // (a banner that is off now still has its place). Nothing when it draws nothing.
    static std::optional<ts::Rect> DrawnExtent(ts::Gui& gui, const ts::Object& element);

private:
    void fit();

    ts::Vec2 fittedScreen_{0.0f};
    float fittedScale_ = 0.0f;
};
