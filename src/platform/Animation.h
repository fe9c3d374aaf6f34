#pragma once
// A default animation: simple keyframed motion of the object's local pose, described in data.

#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

namespace ts {

struct Keyframe {
    float time = 0.0f;                 // seconds from the clip's start
    Vec3 position{0.0f};               // local position
    Vec3 rotation{0.0f};               // local Euler angles, degrees
    Vec3 scale{1.0f};                  // local scale
};

class Animation : public Component {
public:
    std::vector<Keyframe> keyframes; // sorted by time
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from its beginning.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    void awake() override;
    void update() override;

private:
    bool playing_ = false;
    float clock_ = 0.0f; // seconds into the clip
};

} // namespace ts
