#pragma once
// Shared pieces of the autopilot's pilot tests: the helicopter the pilot flies.

#include "combat/CombatTestKit.h"

namespace autopilot_test {

// A helicopter "Player" at 100 units, nose north, with its guided launcher, the seeker off: the
// test sets the lock.
inline ts::Object* BuildPlayer(combat_test::CombatWorld& w) {
    const ts::Json launcher = {{"name", "GuideMissile"},
                               {"components", {{{"type", "WeaponLauncher"}, {"seeker", false}}}}};
    const ts::Json weapon = {{"name", "weapon"}, {"children", ts::Json::array({launcher})}};
    return w.build({{"name", "Player"},
                    {"tag", "Player"},
                    {"position", {0, 100, 0}},
                    {"children", ts::Json::array({weapon})}});
}

} // namespace autopilot_test
