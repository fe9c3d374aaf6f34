#pragma once
// Swings its object to and fro about its own axes from the pose it started in: a soldier's legs
// and arms as he walks, a flag, a rocking buoy. With `speedReference` set, the swing follows how
// fast the object's root moves, so a soldier standing still stands still.

#include "engine/Component.h"
#include "engine/Math.h"

namespace ts {

class Swing : public Component {
public:
    Vec3 degrees{30.0f, 0.0f, 0.0f}; // largest turn either way about each own axis (Euler)
    float frequency = 1.5f;          // swings per second
    float phase = 0.0f;              // 0..1 of a swing ahead (0.5: the opposite leg)
    float speedReference = 0.0f;     // units per second of the root at full swing; 0: always

    // Remembers the starting pose.
    void start() override;
    // Every frame: the start pose turned by degrees x sin(2 pi (frequency t + phase)) x the
    // share of full swing; the clock runs on game time and only while the root moves.
    void update() override;

private:
    Quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 lastRoot_{0.0f};
    float clock_ = 0.0f; // seconds of swinging
};

} // namespace ts
