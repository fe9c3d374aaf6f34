// The scene and template loader: any document either builds and runs a frame or is refused
// with a message; nothing of a refused document stays in the scene.

#include "FuzzKit.h"

#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ts::Engine& engine = fuzz::SharedEngine();
    if (!engine.loadScene("empty").empty())
        return 0;
    const ts::Json doc = ts::Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    std::vector<ts::Object*> roots;
    ts::SceneBuilder builder(engine, *engine.scene());
    const std::string error = builder.buildSceneJson(doc, "fuzz.json", roots);
    if (error.empty())
        for (ts::Object* root : roots)
            engine.scene()->activateNewObject(root);
    // The same document as a template placed in the empty scene.
    if (doc.is_object())
        builder.checkTemplate("fuzz", doc);
    engine.runFrame(1.0f / 60.0f);
    return 0;
}
