/*
 * Derives the current level and the lock overlays from stored per-level keys, once at start.
 */
#include "flow/level_lock_unlock.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "flow/GlobalEngine.h"

#include <string>

TS_COMPONENT(level_lock_unlock) {
    t.field("lockOverlays", &level_lock_unlock::lockOverlays);
}

void level_lock_unlock::start() {
    ts::Prefs& prefs = engine().prefs();
    prefs.writeInt(GlobalEngine::kLevelKey, 1);
    // The last matching key wins, even past gaps: if only "level3Status" reads "unlock", "level"
    // becomes 4 and overlays 1 to 3 are hidden, with overlay 0 left alone.
    for (int k = 1; k <= 9; ++k) {
        if (prefs.readString("level" + std::to_string(k) + "Status", "") != "unlock")
            continue;
        prefs.writeInt(GlobalEngine::kLevelKey, k + 1);
        showOverlays(k == 1 ? 0 : 1, k + 1);
    }
}

void level_lock_unlock::showOverlays(int firstHidden, int firstShown) const {
    for (int i = firstHidden; i <= 9 && i < static_cast<int>(lockOverlays.size()); ++i)
        if (lockOverlays[i])
            lockOverlays[i]->setActive(i >= firstShown);
}
