#pragma once
// Helpers of the fuzz targets: a quiet headless engine made once per process, and a scratch
// file the readers that take a path are given.

#include "engine/Engine.h"
#include "engine/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace fuzz {

inline std::string ScratchDir() {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() /
                       ("tiltstrike-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// Writes the input to `name` in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchDir() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// The engine of the process: headless, prefs in memory, the core tests' fixtures (the scene
// "empty") over the game's assets (or `assets`).
inline ts::Engine& SharedEngine(ts::AssetPaths assets = ts::AssetPaths({TS_TEST_FIXTURES "/core",
                                                                        TS_SOURCE_ASSETS,
                                                                        TS_GENERATED_ASSETS})) {
    static std::unique_ptr<ts::Engine> engine = [&] {
        ts::Log::SetEcho(false);
        ts::EngineConfig config;
        config.headless = true;
        config.prefsPath = "";
        config.assets = std::move(assets);
        return std::make_unique<ts::Engine>(config);
    }();
    ts::Log::Clear(); // the kept log would grow with every input
    return *engine;
}

} // namespace fuzz
