/*
 * Draws a pulsing red frame when health is low and the option is on. The stored option is loaded
 * at start, update turns it and the shared health values into showing, and onGUI reads only that
 * flag before it draws the stripes.
 */
#include "mission/LowHealthBorder.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "player/GlobalGameState.h"
#include "player/PlayerOptions.h"
#include "render/Gui.h"

#include <algorithm>
#include <cmath>

TS_COMPONENT(LowHealthBorder) {
    t.field("threshold", &LowHealthBorder::threshold);
    t.field("pulseHz", &LowHealthBorder::pulseHz);
    t.field("widthShare", &LowHealthBorder::widthShare);
    t.field("enabled", &LowHealthBorder::enabled);
    t.field("showing", &LowHealthBorder::showing);
}

void LowHealthBorder::start() {
    enabled = PlayerOptions::Load(engine().prefs()).lowHealthWarning;
}

void LowHealthBorder::update() {
    const float health = GlobalGameState::health;
    showing = enabled && health > 0.0f && health <= threshold * GlobalGameState::maxHealth;
}

void LowHealthBorder::onGUI() {
    if (!showing)
        return;
    ts::Gui& gui = ts::Gui::Of(engine());
    constexpr float kTwoPi = 6.2831853f;
    const float phase = static_cast<float>(engine().time().time) * pulseHz * kTwoPi;
    // Never fully clear, so a still screenshot of a low-health moment still shows the border.
    const float alpha = 0.35f + 0.45f * (0.5f + 0.5f * std::sin(phase));
    gui.setColor({1.0f, 0.15f, 0.1f, alpha});
    for (const ts::Rect& stripe : stripes(gui.screenWidth(), gui.screenHeight()))
        gui.drawRect(stripe);
}

std::array<ts::Rect, 4> LowHealthBorder::stripes(float w, float h) const {
    // At least 4 pixels: 1280 x 720 with a share of 0.01 gives 7.2, while 640 x 360 would give 3.6
    // and gets 4. The side stripes start and end b short of the corners, so no translucent areas
    // overlap.
    const float b = std::max(4.0f, std::min(w, h) * widthShare);
    return {ts::Rect{0, 0, w, b}, ts::Rect{0, h - b, w, b}, ts::Rect{0, b, b, h - 2 * b},
            ts::Rect{w - b, b, b, h - 2 * b}};
}
