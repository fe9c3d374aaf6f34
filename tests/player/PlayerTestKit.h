#pragma once
// A headless engine on an empty scene whose templates and marker texture come from
// tests/fixtures/player, for the tests of the helicopter, its weapons, the HUD host and the
// chase camera. The process-wide records start afresh with every world.

#include "TestKit.h"
#include "flow/GlobalEngine.h"
#include "player/GlobalGameState.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace player_test {

// One physics step per frame: frame hooks and physics steps alternate one to one.
inline constexpr float kStep = 0.02f;

inline void ResetRecords() {
    GlobalEngine::Reset();
    GlobalGameState::maxHealth = 1000.0f;
    GlobalGameState::health = 1000.0f;
    GlobalGameState::bullets = 0;
    GlobalGameState::missiles = 0;
    GlobalGameState::guidedMissiles = 0;
    GlobalGameState::healthBarBackTexture = {};
    GlobalGameState::healthBarFillTexture = {};
    GlobalGameState::palette = MarkerPalette::Default;
}

inline ts::EngineConfig WorldConfig() {
    return ts::test::TestConfig(ts::test::FixtureAssets("player"));
}

class PlayerWorld {
public:
    PlayerWorld() : engine(WorldConfig()) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        ResetRecords();
        EXPECT_EQ(engine.loadScene("empty"), "");
    }
    ~PlayerWorld() { ResetRecords(); }

    ts::Scene& scene() { return *engine.scene(); }

    // Builds object trees from their scene-file JSON text (a JSON array of objects) and wakes
    // them; returns the first root.
    ts::Object* build(const std::string& objectsJson) {
        std::vector<ts::Object*> roots;
        const ts::Json doc{{"objects", ts::Json::parse(objectsJson)}};
        EXPECT_EQ(ts::SceneBuilder(engine, scene()).buildSceneJson(doc, "test", roots), "");
        scene().activateNewObjects(roots);
        return roots.empty() ? nullptr : roots.front();
    }

    void frames(int count, float dt = kStep) {
        for (int i = 0; i < count; ++i)
            engine.runFrame(dt);
    }

    template <class T>
    T* component(const std::string& path) {
        return ts::test::ComponentAt<T>(scene(), path);
    }

    // Copies of a template spawned so far ("name(Clone)").
    std::vector<ts::Object*> clones(const std::string& templateName) {
        return ts::test::LiveClones(scene(), templateName);
    }

    ts::Engine engine;
};

} // namespace player_test
