#pragma once
// What the enemy gunners share: the engagement range of a range kind, the horizontal aim of a
// turret, and the line-of-sight test towards the player.

#include "engine/Math.h"

namespace ts {
class Object;
class Scene;
} // namespace ts

// Engagement distance in units of a range kind: 0 gives 200, 1 gives 150, others 0.
float RangeOfKind(int rangeKind);

// Turns `aimed` towards the horizontal offset from `gun` to `target` (world), with the gun's
// current up axis as up: a spherical blend of factor deltaTime x 8 (at most 1).
void AimHorizontally(const ts::Object& gun, ts::Object& aimed, const ts::Vec3& target,
                     float deltaTime);

// The ray from `origin` towards `target` (world), at most `range` units long, passes when it
// hits nothing or an object on the "Player" layer. Enemies' shots in flight do not block it.
bool InSight(ts::Scene& scene, const ts::Vec3& origin, const ts::Vec3& target, float range);
