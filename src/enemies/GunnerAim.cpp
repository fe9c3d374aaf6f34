/*
 * Gives the gunners' scripts their range lookup, a frame-rate scaled turn towards a target and a
 * layer-filtered ray test, all as free functions that keep no state.
 */
#include "enemies/GunnerAim.h"

#include "engine/Layers.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/Physics.h"

namespace {
constexpr float kAimRate = 8.0f; // per second: factor of the aiming blend
} // namespace

float RangeOfKind(int rangeKind) {
    switch (rangeKind) {
    case 0:
        return 200.0f;
    case 1:
        return 150.0f;
    default:
        return 0.0f;
    }
}

void AimHorizontally(const ts::Object& gun, ts::Object& aimed, const ts::Vec3& target,
                     float deltaTime) {
    ts::Vec3 offset = target - gun.position();
    // With the height dropped, a target 100 units up turns the turret no differently from one
    // level with it.
    offset.y = 0.0f;
    const ts::Quat look = ts::LookRotation(offset, gun.up());
    // At 60 frames per second the factor is about 0.13, so the turn slows as it nears the target.
    aimed.setRotation(ts::Slerp(aimed.rotation(), look, deltaTime * kAimRate));
}

bool InSight(ts::Scene& scene, const ts::Vec3& origin, const ts::Vec3& target, float range) {
    // The gunners' own rounds leave the muzzle along this very line.
    static const uint32_t kMask = ts::kDefaultRaycastMask & ~(1u << ts::layer::kEnemyShot);
    const auto hit = scene.physics().raycast(origin, target - origin, range, kMask);
    return !hit || hit->layer == ts::layer::kPlayer;
}
