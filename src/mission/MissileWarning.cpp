/*
 * Shows a warning line while a guided missile has the player as its target. Each update searches
 * the scene afresh, so nothing has to report a missile's launch or end.
 */
#include "mission/MissileWarning.h"

#include "combat/MoverGuideMissile.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "player/PlayerOptions.h"

TS_COMPONENT(MissileWarning) {
    t.field("enabled", &MissileWarning::enabled);
    t.field("tracking", &MissileWarning::tracking);
}

void MissileWarning::start() {
    enabled = PlayerOptions::Load(engine().prefs()).missileWarning;
    update();
}

void MissileWarning::update() {
    tracking = false;
    // Without a Player the search is skipped, so a missile whose target is null cannot match a
    // null player.
    if (enabled)
        if (const ts::Object* player = scene().find("Player"))
            for (const MoverGuideMissile* missile : scene().findComponents<MoverGuideMissile>())
                if (missile->target.get() == player) {
                    tracking = true;
                    break;
                }
    // Runs with the option off too, which is what hides the line then.
    if (ts::Object* line = object().findChild("Text"))
        if (line->activeSelf() != tracking)
            line->setActive(tracking);
}
