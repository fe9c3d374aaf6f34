#pragma once
// The engine every benchmark runs in: headless, an in-memory preference store, a quiet log
// and the empty scene "bench_empty" loaded. Benchmarks read bench/fixtures, the render tests'
// look and range fixtures ("test_render", "test_looks", "test_range"), then the game's assets and
// the generated art and sound.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline ts::AssetPaths BenchAssets() {
    return ts::AssetPaths({TS_BENCH_FIXTURES, TS_TEST_FIXTURES "/render", TS_TEST_FIXTURES "/looks",
                           TS_TEST_FIXTURES "/range", TS_SOURCE_ASSETS, TS_GENERATED_ASSETS});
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

// Builds `objects` (scene-file objects) into the engine's scene, activates them and runs the
// first frame, where their components start; `step` is that frame's delta in seconds.
inline void BuildAndStart(ts::Engine& engine, const ts::Json& objects, float step) {
    std::vector<ts::Object*> roots;
    const std::string error = ts::SceneBuilder(engine, *engine.scene())
                                  .buildSceneJson({{"objects", objects}}, "bench", roots);
    if (!error.empty())
        throw std::runtime_error(error);
    for (ts::Object* root : roots)
        engine.scene()->activateNewObject(root);
    engine.runFrame(step);
}

// The targets of the test range "test_range" as its scene file places them (the children of
// "Mission 1"), each with a position, ready to be copied into a scene with SceneBuilder.
inline std::vector<ts::Json> RangeTargets(ts::Engine& engine) {
    ts::Json doc;
    if (const std::string error =
            ts::ReadJsonFile(engine.assets().resolve("scenes/test_range.json"), doc);
        !error.empty())
        throw std::runtime_error(error);
    std::vector<ts::Json> targets;
    for (const ts::Json& object : doc["objects"])
        if (object.value("name", "") == "Mission 1")
            for (ts::Json target : object.value("children", ts::Json::array())) {
                if (!target.contains("position"))
                    target["position"] = {0.0f, 0.0f, 0.0f};
                targets.push_back(std::move(target));
            }
    if (targets.empty())
        throw std::runtime_error("scenes/test_range.json: no targets under \"Mission 1\"");
    return targets;
}

} // namespace bench
