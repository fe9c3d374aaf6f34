#pragma once
// The launch trigger of a group of carrier jets: once the player comes within 700 units it
// sends "SetStart" to its jets one after another, 4 s apart, in list order. It fires once.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

#include <vector>

class SetFlyFlag : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player;            // whose distance triggers; "Player" when unset
    std::vector<ts::Ref<ts::Object>> jets; // launched in this order

    // --- run-time state ---
    bool triggered = false; // the player came within kTriggerDistance once
    bool launched = false;  // the launch sequences were started

    static constexpr float kTriggerDistance = 700.0f; // units
    static constexpr float kLaunchInterval = 4.0f;    // seconds between two jets

    // --- moments ---
    // Looks up "Player" when no player is set.
    void start() override;
    // Triggers below kTriggerDistance, then starts every jet's launch sequence once.
    void update() override;

    // --- operations ---
    // Starts the launch sequence of jet `index`.
    void Setstarttime(int index);
    // Waits index x kLaunchInterval seconds of game time, then sends "SetStart" to jet `index`
    // (an empty entry stops only this jet's launch).
    ts::Sequence SetFly(int index);
};
