#pragma once
// A headless engine on an empty scene for the platform service tests (audio, HTTP, adverts,
// application services). Assets come from a scratch directory holding the empty scene, then
// the generated assets (the sound clips).

#include "TestKit.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace app_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A scratch directory, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tiltstrike-XXXXXX");
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(path_.empty());
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    // Writes a file under the directory (parents made) and returns its full path.
    std::string write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path full = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }

private:
    std::string path_;
};

inline ts::EngineConfig Config(const std::string& assetRoot) {
    return ts::test::TestConfig(ts::AssetPaths(assetRoot, TS_GENERATED_ASSETS));
}

// An engine with the scene "empty" loaded; `adjust` may change the configuration first.
class World {
public:
    template <class Adjust>
    explicit World(Adjust adjust) : engine_(MakeConfig(dir_, adjust)) {
        EXPECT_EQ(engine_.loadScene("empty"), "");
    }
    World() : World([](ts::EngineConfig&) {}) {}

    ts::Engine& engine() { return engine_; }
    ts::Scene& scene() { return *engine_.scene(); }
    const ScratchDir& dir() const { return dir_; }

    // Builds one object tree from its scene-file JSON and wakes it.
    ts::Object* build(const ts::Json& object) {
        std::string error;
        ts::Object* root = ts::SceneBuilder(engine_, scene()).addObject(object, "test", error);
        EXPECT_EQ(error, "");
        return root;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            engine_.runFrame(dt);
    }

private:
    template <class Adjust>
    static ts::EngineConfig MakeConfig(const ScratchDir& dir, Adjust adjust) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        dir.write("scenes/empty.json", R"({"objects": []})");
        ts::EngineConfig config = Config(dir.path());
        adjust(config);
        return config;
    }

    ScratchDir dir_; // before the engine: the engine reads it while it is built
    ts::Engine engine_;
};

} // namespace app_test
