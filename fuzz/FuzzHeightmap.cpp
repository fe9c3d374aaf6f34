// Heightmap images: a terrain reads the file as a grid or logs why not and collides as nothing.

#include "FuzzKit.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/TerrainShape.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The heightmap is an asset: the scratch folder is the engine's asset root.
    static const std::string root = [] {
        std::filesystem::create_directories(fuzz::ScratchDir() + "/assets/textures");
        std::filesystem::create_directories(fuzz::ScratchDir() + "/assets/scenes");
        fuzz::WriteScratch("assets/scenes/empty.json",
                           reinterpret_cast<const uint8_t*>("{\"objects\": []}"), 15);
        return fuzz::ScratchDir() + "/assets";
    }();
    ts::Engine& engine = fuzz::SharedEngine(ts::AssetPaths(root, root));
    fuzz::WriteScratch("assets/textures/height.png", data, size);
    if (!engine.loadScene("empty").empty())
        return 0;
    ts::Object* ground = engine.scene()->createObject("Ground");
    ground->setActive(false);
    auto* terrain = ground->addComponent<ts::TerrainShape>();
    terrain->heightmap = ts::Texture{"textures/height.png"};
    terrain->size = {100.0f, 10.0f, 100.0f};
    ground->setActive(true);
    engine.runFrame(1.0f / 60.0f);
    terrain->heightAt(1.0f, 2.0f);
    return 0;
}
