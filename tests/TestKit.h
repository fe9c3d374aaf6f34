#pragma once
// What every test world shares: the engine configuration of a test, the asset folders it reads,
// lookups in a state dump, and the tolerances its comparisons of floats allow. Each area's kit
// (tests/<area>/ <Area>TestKit.h: Core, Render, Ui, App, Physics, Combat, Player, Flow) builds its
// world on it.

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ts::test {

// The game's own assets in the checkout, then the generated art and sound.
inline AssetPaths GameAssets() {
    return AssetPaths(TS_SOURCE_ASSETS, TS_GENERATED_ASSETS);
}

// A fixture folder under tests/fixtures ("core", "player"...), then the generated art and sound.
inline AssetPaths FixtureAssets(const std::string& folder) {
    return AssetPaths(std::string(TS_TEST_FIXTURES) + "/" + folder, TS_GENERATED_ASSETS);
}

// A fixture folder in front of the game's own assets and the generated ones, for the game's
// templates in a fixture scene ("core" holds the empty scene "empty").
inline AssetPaths FixturesOverGame(const std::string& folder) {
    return AssetPaths(
        {std::string(TS_TEST_FIXTURES) + "/" + folder, TS_SOURCE_ASSETS, TS_GENERATED_ASSETS});
}

// A headless engine with its preferences in memory, reading `assets`.
inline EngineConfig TestConfig(AssetPaths assets) {
    EngineConfig config;
    config.headless = true;
    config.prefsPath = "";
    config.assets = std::move(assets);
    return config;
}

// The component T of the object at `path` in `scene`; a test failure naming the path when there
// is no such object.
template <class T>
T* ComponentAt(Scene& scene, const std::string& path) {
    Object* o = scene.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<T>() : nullptr;
}

// The live copies of a template spawned so far ("name(Clone)"), not yet being destroyed.
inline std::vector<Object*> LiveClones(Scene& scene, const std::string& templateName) {
    std::vector<Object*> out;
    for (Object* o : scene.allObjects())
        if (o->name() == templateName + "(Clone)" && !o->destroying())
            out.push_back(o);
    return out;
}

// Tolerances of float comparisons, from the float rounding of a single computation (kTight)
// through chains of rotations and normalisations (kClose) to values summed over many frames or
// read back from text (kNear).
// The object at `path` in a state dump (DumpState's JSON), or nullptr.
inline const Json* FindDumped(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return &o;
    return nullptr;
}

// The first component of `type` on a dumped object, or nullptr.
inline const Json* DumpedComponent(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c["type"] == type)
            return &c;
    return nullptr;
}

// The same for an object that may be missing (nullptr gives nullptr).
inline const Json* DumpedComponent(const Json* object, const std::string& type) {
    return object ? DumpedComponent(*object, type) : nullptr;
}

// True when the virtual display the window tests run on (xvfb-run) is not installed.
inline bool XvfbMissing() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") != 0;
}

inline constexpr float kTight = 1e-5f;
inline constexpr float kClose = 1e-4f;
inline constexpr float kNear = 1e-3f;

} // namespace ts::test
