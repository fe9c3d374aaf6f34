#pragma once
// A headless engine on an empty scene (tests/fixtures/physics) for the physics layer's tests,
// stepped one fixed step per frame.

#include "TestKit.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "physics/Body.h"
#include "physics/Physics.h"
#include "physics/Shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts::physics_test {

inline constexpr float kStep = 0.02f;

inline EngineConfig WorldConfig() {
    return test::TestConfig(test::FixtureAssets("physics"));
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorldTest() : engine(WorldConfig()) {
        Log::SetEcho(false);
        Log::Clear();
        EXPECT_EQ(engine.loadScene("empty"), "");
    }

    Scene& scene() { return *engine.scene(); }
    PhysicsWorld& physics() { return scene().physics(); }

    // Builds one object tree from its scene-file JSON and wakes it.
    Object* build(const Json& object) {
        std::string error;
        Object* root = SceneBuilder(engine, scene()).addObject(object, "test", error);
        EXPECT_EQ(error, "");
        return root;
    }

    // Runs `count` frames of one fixed step each.
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.runFrame(kStep);
    }

    Engine engine;
};

} // namespace ts::physics_test
