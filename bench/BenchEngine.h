#pragma once
// The engine every benchmark runs in: headless, an in-memory preference store, a quiet log
// and the empty scene "bench_empty" loaded. Benchmarks read bench/fixtures, the render tests'
// fixtures (the "test_render" scene), then the game's assets and the generated art and sound.

#include "engine/Engine.h"
#include "engine/Log.h"

#include <memory>
#include <stdexcept>

namespace bench {

inline ts::AssetPaths BenchAssets() {
    return ts::AssetPaths({TS_BENCH_FIXTURES, TS_TEST_FIXTURES "/render", TS_SOURCE_ASSETS,
                           TS_GENERATED_ASSETS});
}

inline std::unique_ptr<ts::Engine> MakeEngine() {
    ts::Log::SetEcho(false);
    ts::EngineConfig config;
    config.headless = true;
    config.prefsPath = "";
    config.assets = BenchAssets();
    auto engine = std::make_unique<ts::Engine>(config);
    if (const std::string error = engine->loadScene("bench_empty"); !error.empty())
        throw std::runtime_error(error);
    return engine;
}

} // namespace bench
