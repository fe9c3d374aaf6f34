#pragma once
// A default animation: simple keyframed motion of the object's local pose, described in data.
// While playing, every frame sets the local position, rotation and scale blended between the
// two keyframes around the clip's clock (scaled seconds); a clip that does not loop holds its
// last pose and stops. Keyframes out of time order are sorted when the object wakes.

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace ts {

struct Keyframe {
    float time = 0.0f;   // seconds from the clip's start
    Vec3 position{0.0f}; // local position
    Vec3 rotation{0.0f}; // local Euler angles, degrees
    Vec3 scale{1.0f};    // local scale
};

class Animation : public Component {
public:
    std::vector<Keyframe> keyframes; // sorted by time
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from its beginning (nothing plays without keyframes).
    void play();
    // Stops where it is; the object keeps its current pose.
    void stop();
    // True from play() until a clip that does not loop reaches its end, or stop().
    bool isPlaying() const { return playing_; }

    // Sorts the keyframes if needed, then plays when playOnAwake.
    void awake() override;
    // Advances the clock by the frame's delta and poses the object.
    void update() override;

private:
    bool playing_ = false;
    float clock_ = 0.0f; // seconds into the clip
};

} // namespace ts
