#pragma once
// Shared pieces of the autopilot's pilot tests: the helicopter the pilot flies, and the frames
// it flies.

#include "combat/CombatTestKit.h"

#include "autopilot/AutopilotPilot.h"
#include "player/GlobalGameState.h"

namespace autopilot_test {

// A helicopter "Player" at 100 units, nose north, with its guided launcher, the seeker off (the
// test sets the lock), and its health full.
inline ts::Object* BuildPlayer(combat_test::CombatWorld& w) {
    GlobalGameState::health = GlobalGameState::maxHealth;
    const ts::Json launcher = {{"name", "GuideMissile"},
                               {"components", {{{"type", "WeaponLauncher"}, {"seeker", false}}}}};
    const ts::Json weapon = {{"name", "weapon"}, {"children", ts::Json::array({launcher})}};
    return w.build({{"name", "Player"},
                    {"tag", "Player"},
                    {"position", {0, 100, 0}},
                    {"children", ts::Json::array({weapon})}});
}

// Flies `pilot` through `frames` frames of `w`, running `eachFrame` after each frame's step and
// before the pilot looks (to move or lock what the test drives); the input of the last frame.
template <class EachFrame>
PilotInput Fly(combat_test::CombatWorld& w, AutopilotPilot& pilot, int frames,
               EachFrame eachFrame) {
    PilotInput in;
    double now = 0.0;
    for (int frame = 0; frame < frames; ++frame) {
        w.frames(1);
        now += combat_test::kFrame;
        eachFrame();
        in = pilot.fly(w.scene(), now);
    }
    return in;
}

inline PilotInput Fly(combat_test::CombatWorld& w, AutopilotPilot& pilot, int frames) {
    return Fly(w, pilot, frames, [] {});
}

} // namespace autopilot_test
