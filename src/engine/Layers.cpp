/*
 * Translates between layer names and numbers through one fixed table, and builds ray cast masks
 * and the default collision rule on those numbers. The table is built on first use and not changed
 * afterwards.
 */
#include "engine/Layers.h"

#include <array>

namespace ts {

namespace {
const std::array<const char*, layer::kCount>& Names() {
    static const std::array<const char*, layer::kCount> names = [] {
        std::array<const char*, layer::kCount> n{};
        // The array starts as null pointers, which must not reach the string comparison in
        // LayerFromName or the string built in LayerName.
        n.fill("");
        n[layer::kDefault] = "Default";
        n[layer::kTransparentFX] = "TransparentFX";
        n[layer::kIgnoreRaycast] = "Ignore Raycast";
        n[layer::kWater] = "Water";
        n[layer::kUI] = "UI";
        n[layer::kPlayer] = "Player";
        n[layer::kEnemy] = "Enemy";
        n[layer::kTerrain] = "Terrain";
        n[layer::kEnemyShot] = "EnemyShot";
        n[layer::kDebris] = "Debris";
        return n;
    }();
    return names;
}
} // namespace

bool LayersCollideByDefault(int a, int b) {
    // Tests the pair in both orders, so the answer does not depend on which shape comes first.
    const auto is = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    return !is(layer::kEnemyShot, layer::kEnemy) && !is(layer::kDebris, layer::kDebris);
}

int LayerFromName(const std::string& name) {
    const auto& names = Names();
    for (int i = 0; i < layer::kCount; ++i)
        if (!name.empty() && name == names[i])
            return i;
    return -1;
}

std::string LayerName(int number) {
    if (number < 0 || number >= layer::kCount)
        return "";
    return Names()[number];
}

uint32_t LayerMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* n : names) {
        const int l = LayerFromName(n);
        // Unknown names add no bit and raise no error. "Player" and "Enemy" give bits 8 and 9, a
        // mask of 768.
        if (l >= 0)
            mask |= 1u << l;
    }
    return mask;
}

} // namespace ts
