#pragma once
// A headless engine on an empty scene whose templates come from tests/fixtures/enemies, for the
// tests of routes, movers, gunners and destroyers. One physics step runs per frame of 0.02 s.

#include "TestKit.h"
#include "player/GlobalGameState.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enemies_test {

inline constexpr float kStep = 0.02f;

inline ts::EngineConfig WorldConfig(bool debug = false) {
    ts::EngineConfig config = ts::test::TestConfig(ts::test::FixtureAssets("enemies"));
    config.debug = debug;
    return config;
}

class EnemyWorld {
public:
    explicit EnemyWorld(bool debug = false) : engine(WorldConfig(debug)) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        EXPECT_EQ(engine.loadScene("empty"), "");
    }

    ts::Scene& scene() { return *engine.scene(); }

    // Builds object trees from their scene-file JSON text (a JSON array of objects) and wakes
    // them; returns the first root.
    ts::Object* build(const std::string& objectsJson) {
        std::vector<ts::Object*> roots;
        const ts::Json doc{{"objects", ts::Json::parse(objectsJson)}};
        EXPECT_EQ(ts::SceneBuilder(engine, scene()).buildSceneJson(doc, "test", roots), "");
        for (ts::Object* root : roots)
            scene().activateNewObject(root);
        return roots.empty() ? nullptr : roots.front();
    }

    void frames(int count, float dt = kStep) {
        for (int i = 0; i < count; ++i)
            engine.runFrame(dt);
    }

    // Runs frames until game time reaches `seconds` (plus a frame for rounding).
    void runUntil(double seconds) {
        while (engine.time().time < seconds - 1e-6)
            engine.runFrame(kStep);
    }

    template <class T>
    T* component(const std::string& path) {
        return ts::test::ComponentAt<T>(scene(), path);
    }

    // Live copies of a template spawned so far ("name(Clone)").
    std::vector<ts::Object*> clones(const std::string& templateName) {
        return ts::test::LiveClones(scene(), templateName);
    }

    ts::Engine engine;
};

} // namespace enemies_test
