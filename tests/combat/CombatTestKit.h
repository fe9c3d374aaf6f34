#pragma once
// A headless engine on an empty scene whose templates come from tests/fixtures/combat, for the
// damage, projectile and effect tests.

#include "TestKit.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <string>

namespace combat_test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline ts::EngineConfig WorldConfig(uint64_t seed = 1) {
    ts::EngineConfig config = ts::test::TestConfig(ts::test::FixtureAssets("combat"));
    config.seed = seed;
    return config;
}

class CombatWorld {
public:
    explicit CombatWorld(uint64_t seed = 1) : CombatWorld(WorldConfig(seed), "empty") {}
    // Another asset set, e.g. the game's own templates with an empty scene of theirs.
    CombatWorld(const ts::EngineConfig& config, const std::string& sceneName) : engine(config) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        const std::string error = engine.loadScene(sceneName);
        EXPECT_EQ(error, "");
    }

    ts::Scene& scene() { return *engine.scene(); }

    // Builds one object tree from its scene-file JSON and wakes it.
    ts::Object* build(const ts::Json& object) {
        std::string error;
        ts::Object* root = ts::SceneBuilder(engine, scene()).addObject(object, "test", error);
        EXPECT_EQ(error, "");
        return root;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            engine.runFrame(dt);
    }

    // Objects of the scene with exactly this name.
    int count(const std::string& name) const {
        int n = 0;
        for (ts::Object* o : engine.scene()->allObjects())
            if (o->name() == name)
                ++n;
        return n;
    }

    ts::Engine engine;
};

} // namespace combat_test
