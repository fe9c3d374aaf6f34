#pragma once
// A headless engine over the game's own assets on the core fixtures' empty scene, for the flying
// enemies: their shipped templates, the projectiles they fire and the player's helicopter. The
// process-wide records start afresh with every world.

#include "TestKit.h"
#include "enemies/EnemyTestKit.h"
#include "player/PlayerTestKit.h"

#include "engine/Assets.h"

namespace enemies_test {

inline ts::EngineConfig AirConfig() {
    return ts::test::TestConfig(ts::test::FixturesOverGame("core"));
}

class AirWorld {
public:
    AirWorld() : engine(AirConfig()) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        player_test::ResetRecords();
        EXPECT_EQ(engine.loadScene("empty"), "");
    }
    ~AirWorld() { player_test::ResetRecords(); }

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

    // A live copy of a shipped template, as a launcher would spawn it.
    ts::Object* spawn(const std::string& templateName, const ts::Vec3& position,
                      const ts::Quat& rotation = ts::Quat(1, 0, 0, 0)) {
        ts::Template t;
        t.name = templateName;
        return scene().spawn(t, position, rotation);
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

    // Live copies of a template ("name(Clone)").
    std::vector<ts::Object*> clones(const std::string& templateName) {
        return ts::test::LiveClones(scene(), templateName);
    }

    ts::Engine engine;
};

} // namespace enemies_test
