/*
 * Maps the engine's 64-bit draws onto ranges by remainder, so results follow from the seed and the
 * order of calls.
 */
#include "engine/Random.h"

namespace ts {

int Random::range(int min, int max) {
    if (max <= min)
        return min;
    // Subtracting in 64 bits keeps spans wider than an int, such as INT_MIN to INT_MAX, from
    // overflowing.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

float Random::range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both ends are reachable.
    const uint64_t bits = next() % ((1ull << 24) + 1);
    const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

Vec3 Random::insideUnitSphere() {
    // Draws again when a point of the cube falls outside the sphere, which keeps the density even.
    for (;;) {
        const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

} // namespace ts
