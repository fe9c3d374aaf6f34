#pragma once
// Motions the enemies' destruction and effects share: turning about an axis the way the
// game's data expects it, and the sinking of a destroyed vessel.

#include "engine/Math.h"

namespace ts {
class Object;
}

// Turns `object` by `degrees` about its own world axis `localAxis` (kForward, kUp...) taken
// once more as a direction in the object's own frame, that is about rotation x rotation x
// localAxis in world terms. For an upright object turning about kUp this is the vertical.
void TurnAboutOwnAxis(ts::Object& object, const ts::Vec3& localAxis, float degrees);

// One frame of sinking: the object goes down 1.5 units per second and rolls 5 degrees per
// second; below y = -10 it is destroyed. Returns true once the destruction is requested.
bool SinkStep(ts::Object& object, float deltaTime);
