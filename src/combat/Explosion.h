#pragma once
// A physical blast without damage when its effect object starts: a sound and a push on every
// body in the sphere.

#include "engine/Assets.h"
#include "engine/Component.h"

#include <vector>

class Explosion : public ts::Component {
public:
    int blastForce = 0;                     // strength of the push
    int blastRadius = 0;                    // units
    std::vector<ts::SoundClip> blastSounds; // one random clip plays with the blast

    // Pushes every collider's body within blastRadius (kinematic ones too), upward modifier 3.
    void start() override;

private:
    static constexpr float kUpwards = 3.0f; // units the blast centre is lowered
};
