#pragma once
// The engine every benchmark runs in: headless, an in-memory preference store, a quiet log
// and the empty scene "bench_empty" loaded.

#include "engine/Engine.h"
#include "engine/Log.h"

#include <memory>
#include <stdexcept>

namespace bench {

inline std::unique_ptr<ts::Engine> MakeEngine() {
    ts::Log::SetEcho(false);
    ts::EngineConfig config;
    config.headless = true;
    config.prefsPath = "";
    auto engine = std::make_unique<ts::Engine>(config);
    if (const std::string error = engine->loadScene("bench_empty"); !error.empty())
        throw std::runtime_error(error);
    return engine;
}

} // namespace bench
