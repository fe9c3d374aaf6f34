/*
 * Copies the record's ammunition counters into the HUD texts, all at start and then one slot on
 * request. Nothing is polled, so a changed counter stays unseen until SetBulletCount is called for
 * its slot.
 */
#include "player/LeaveBullets.h"

#include "player/GlobalGameState.h"

#include "engine/Object.h"

#include <string>

TS_COMPONENT(LeaveBullets) {
    t.field("bulletsText", &LeaveBullets::bulletsText);
    t.field("missilesText", &LeaveBullets::missilesText);
    t.field("guidedMissilesText", &LeaveBullets::guidedMissilesText);
}

void LeaveBullets::show(ts::Text* text, int value) {
    if (text)
        text->text = std::to_string(value);
}

void LeaveBullets::start() {
    show(bulletsText.get(), GlobalGameState::bullets);
    show(missilesText.get(), GlobalGameState::missiles);
    show(guidedMissilesText.get(), GlobalGameState::guidedMissiles);
}

void LeaveBullets::SetBulletCount(int slot, int count) {
    switch (slot) {
    case 1:
        // Taken from the record, not from `count`, so the counter must be updated before the call.
        show(bulletsText.get(), GlobalGameState::bullets);
        break;
    case 2:
        show(missilesText.get(), GlobalGameState::missiles);
        break;
    case 3:
        show(guidedMissilesText.get(), GlobalGameState::guidedMissiles);
        break;
    default:
        break;
    }
}
