#pragma once
// Helpers of the rendering tests: a headless engine over tests/fixtures/render (with the
// generated textures) and its empty scene loaded, into which a test builds objects.

#include "TestKit.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ts::test {

inline EngineConfig RenderConfig() {
    return TestConfig(FixtureAssets("render"));
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        Log::SetEcho(false);
        Log::Clear();
        engine = std::make_unique<Engine>(RenderConfig());
        const std::string error = engine->loadScene("empty");
        EXPECT_EQ(error, "");
    }

    // Builds a scene document's objects into the loaded scene and wakes them.
    std::vector<Object*> build(const std::string& jsonText) {
        std::vector<Object*> roots;
        const std::string error = SceneBuilder(*engine, *engine->scene())
                                      .buildSceneJson(Json::parse(jsonText), "test", roots);
        EXPECT_EQ(error, "");
        for (Object* r : roots)
            engine->scene()->activateNewObject(r);
        return roots;
    }

    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            engine->runFrame(dt);
    }

    std::unique_ptr<Engine> engine;
};

} // namespace ts::test
