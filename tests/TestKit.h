#pragma once
// What every test world shares: the engine configuration of a test, the asset folders it reads,
// and the tolerances its comparisons of floats allow.

#include "engine/Assets.h"
#include "engine/Engine.h"

#include <string>

namespace ts::test {

// The game's own assets in the checkout, then the generated art and sound.
inline AssetPaths GameAssets() { return AssetPaths(TS_SOURCE_ASSETS, TS_GENERATED_ASSETS); }

// A fixture folder under tests/fixtures ("core", "player"...), then the generated art and sound.
inline AssetPaths FixtureAssets(const std::string& folder) {
    return AssetPaths(std::string(TS_TEST_FIXTURES) + "/" + folder, TS_GENERATED_ASSETS);
}

// A fixture folder in front of the game's own assets and the generated ones, for the game's
// templates in a fixture scene ("core" holds the empty scene "empty").
inline AssetPaths FixturesOverGame(const std::string& folder) {
    return AssetPaths(
        {std::string(TS_TEST_FIXTURES) + "/" + folder, TS_SOURCE_ASSETS, TS_GENERATED_ASSETS});
}

// A headless engine with its preferences in memory, reading `assets`.
inline EngineConfig TestConfig(AssetPaths assets) {
    EngineConfig config;
    config.headless = true;
    config.prefsPath = "";
    config.assets = std::move(assets);
    return config;
}

// Tolerances of float comparisons: rounding of one computation, of a chain of rotations or
// normalisations, and of values summed over many frames.
inline constexpr float kRounding = 1e-5f;
inline constexpr float kChained = 1e-4f;
inline constexpr float kSummed = 1e-3f;

} // namespace ts::test
