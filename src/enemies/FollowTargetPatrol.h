#pragma once
// Keeps its object on a target (the player's helicopter unless set) and spins it slowly about
// its own vertical axis.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class FollowTargetPatrol : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> target; // the object to stay on; "Player" when not set
    float spinSpeed = 1.0f;     // degrees per second about the own up axis

    // --- moments ---
    // Takes the object "Player" when no target is set.
    void start() override;
    // Moves onto the target and spins a little.
    void update() override;
};
