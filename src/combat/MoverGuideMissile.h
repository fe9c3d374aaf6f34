#pragma once
// The enemies' guided missile: homes on the object named "Player" from its start, aiming
// (0, 2, 3) units off the target in world axes; loses it when it falls out of the lock cone.

#include "combat/HomingMover.h"

class MoverGuideMissile : public HomingMover {
public:
    // The shared start, then the target is the object named "Player" (none without one).
    void start() override;

private:
    static constexpr ts::Vec3 kAimOffset{0.0f, 2.0f, 3.0f}; // world units

    void home() override;
};
