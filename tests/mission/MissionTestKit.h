#pragma once
// A headless engine of a given screen size on an empty scene over tests/fixtures/mission (a
// 16 x 8 radar blip and a 24 x 24 arrow), for the enemy counter and the radar. "Canvas" objects
// built here may carry a ClearProbe, which counts the "MissionClear" messages it answers.

#include "TestKit.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mission_test {

// One physics step per frame.
inline constexpr float kStep = 0.02f;

class ClearProbe : public ts::Component {
public:
    int clears = 0;
    void MissionClear() { ++clears; }
};

inline ts::EngineConfig MissionConfig(int width, int height) {
    ts::EngineConfig config = ts::test::TestConfig(ts::test::FixtureAssets("mission"));
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
}

class MissionWorld {
public:
    explicit MissionWorld(int width = 1280, int height = 720)
        : engine(MissionConfig(width, height)) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        EXPECT_EQ(engine.loadScene("empty"), "");
    }

    ts::Scene& scene() { return *engine.scene(); }

    // Builds object trees from their scene-file JSON text (an array of objects) and wakes them.
    void build(const std::string& objectsJson) {
        std::vector<ts::Object*> roots;
        const ts::Json doc{{"objects", ts::Json::parse(objectsJson)}};
        EXPECT_EQ(ts::SceneBuilder(engine, scene()).buildSceneJson(doc, "test", roots), "");
        for (ts::Object* root : roots)
            scene().activateNewObject(root);
    }

    void frames(int count, float dt = kStep) {
        for (int i = 0; i < count; ++i)
            engine.runFrame(dt);
    }
    double now() const { return engine.time().time; }

    template <class T>
    T* component(const std::string& path) {
        return ts::test::ComponentAt<T>(scene(), path);
    }

    ts::Engine engine;
};

} // namespace mission_test
