#pragma once
// The lock display driven by the keys "level1Status" to "level9Status": when it starts it
// records the highest unlocked level under "level" and hides the overlays up to it.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <vector>

class level_lock_unlock : public ts::Component {
public:
    std::vector<ts::Ref<ts::Object>> lockOverlays; // overlays 0 to 9, set in the scene

    // "level" = 1, then for k = 1 to 9 whose key reads "unlock": "level" = k + 1 and the
    // overlays up to k hidden (overlay 0 only for k = 1), the rest shown.
    void start() override;

private:
    // Hides overlays firstHidden to firstShown - 1 and shows firstShown to 9.
    void showOverlays(int firstHidden, int firstShown) const;
};
