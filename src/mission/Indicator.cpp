/*
 * Places the crosshair texture near the middle of the screen and turns its centre into a screen
 * point with y up. Each GUI pass takes the square from crossRect once, so the drawn cross and
 * aimPoint rest on the same numbers.
 */
#include "mission/Indicator.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TypeRegistry.h"
#include "render/Gui.h"

TS_COMPONENT(Indicator) {
    t.field("crosshair", &Indicator::crosshair);
    t.field("offsetX", &Indicator::offsetX);
    t.field("offsetY", &Indicator::offsetY);
    t.field("aimPoint", &Indicator::aimPoint);
}

void Indicator::start() {
    if (crosshair.empty())
        ts::Log::Error("Indicator on '" + object().path() + "': crosshair not assigned");
}

ts::Rect Indicator::crossRect() const {
    const ts::Gui& gui = ts::Gui::Of(engine());
    const int w = static_cast<int>(gui.screenWidth());
    const int h = static_cast<int>(gui.screenHeight());
    const glm::ivec2 texture = gui.textureSize(crosshair);
    const int left = w / 2 - texture.x / 2 + offsetX;
    const int top = h / 2 - texture.y + offsetY;
    const float side = static_cast<float>(h) / 15.0f;
    return {static_cast<float>(left), static_cast<float>(top), side, side};
}

void Indicator::onGUI() {
    ts::Gui& gui = ts::Gui::Of(engine());
    const ts::Rect cross = crossRect();
    if (crossDrawn)
        gui.drawTexture(cross, crosshair);
    // The centre of the cross, from the bottom left.
    const int h = static_cast<int>(gui.screenHeight());
    const int textureHeight = gui.textureSize(crosshair).y;
    const float half = static_cast<float>(h) / 30.0f;
    // Flips y to count from the bottom. On 800 x 600 with a 64 x 64 texture and no offsets, the
    // square is at (368, 236) with side 40 and aimPoint is (388, 344): 256 from the top, 344 from
    // the bottom.
    aimPoint = {cross.x + half, static_cast<float>(textureHeight + h / 2 - offsetY) - half};
}
