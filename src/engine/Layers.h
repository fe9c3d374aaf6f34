#pragma once
// Named layers of scene objects. Scene files name a layer; code uses its number, and ray
// casts take a mask of layer bits.

#include <cstdint>
#include <string>

namespace ts {

namespace layer {
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr int kPlayer = 8;
inline constexpr int kEnemy = 9;
inline constexpr int kTerrain = 10;
inline constexpr int kEnemyShot = 11; // enemies' projectiles: they pass through enemies
inline constexpr int kDebris = 12;    // wreck pieces: they pass through one another
inline constexpr int kCount = 32;
} // namespace layer

// Every layer but "Ignore Raycast": the default mask of ray casts.
inline constexpr uint32_t kDefaultRaycastMask = ~(1u << layer::kIgnoreRaycast);

// Whether shapes on two layers touch in a new physics world: every pair does, but enemies'
// projectiles ("EnemyShot") pass through enemies ("Enemy"), so a gunner never hits itself or
// its neighbours, and wreck pieces ("Debris") pass through one another, so the pieces of one
// blast, thrown from one point, do not all collide with each other. The player's shots (on
// other layers) hit enemies.
bool LayersCollideByDefault(int a, int b);

// The number of a named layer, or -1 when no layer has that name.
int LayerFromName(const std::string& name);
// The name of a layer number ("" for an unnamed one).
std::string LayerName(int number);
// The mask of the named layers.
uint32_t LayerMask(std::initializer_list<const char*> names);

} // namespace ts
