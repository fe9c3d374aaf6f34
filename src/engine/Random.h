#pragma once
// The game's one random engine, seedable for deterministic runs.

#include "engine/Math.h"

#include <cstdint>
#include <random>

namespace ts {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }

    // A whole number in [min, max): the upper bound is excluded. min when max <= min.
    int range(int min, int max);
    // A real number in [min, max]: both bounds included.
    float range(float min, float max);
    // A real number in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    // A point inside (or on) the unit sphere.
    Vec3 insideUnitSphere();

private:
    uint64_t next() { return engine_(); }
    std::mt19937_64 engine_;
};

} // namespace ts
