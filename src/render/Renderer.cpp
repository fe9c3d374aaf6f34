/*
 * Registers the drawing settings of an object and checks two of them when the component awakes.
 * Mistakes in the material or mesh name are logged with the object's path, and the fields are left
 * as they were.
 */
#include "render/Renderer.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "geometry/Mesh.h"
#include "geometry/Model.h"
#include "render/WindowSystem.h"

namespace ts {

TS_COMPONENT(Renderer) {
    t.field("mesh", &Renderer::mesh);
    t.field("color", &Renderer::color);
    t.field("texture", &Renderer::texture);
    t.field("tiling", &Renderer::tiling);
    t.field("transparent", &Renderer::transparent);
    t.field("material", &Renderer::material);
    t.field("emission", &Renderer::emission);
    t.field("castShadows", &Renderer::castShadows);
}

void Renderer::awake() {
    if (material != "standard" && material != "terrain" && material != "water")
        Log::Error(object().path() + ": Renderer: unknown material '" + material +
                   "' (standard, terrain or water); drawn as standard");
    // Built-in shapes need no model file, so the checks end here.
    if (IsBuiltinMesh(mesh))
        return;
    const std::string where = object().path() + ": Renderer: ";
    if (!IsModelPath(mesh)) {
        Log::Error(
            where + "unknown mesh '" + mesh +
            "' (box, sphere, cylinder, cone, capsule, plane, terrain or models/<name>.json)");
        return;
    }
    std::string error;
    // Asking for the model now reports a failed load at awake, with the object's path in front.
    if (!WindowSystem::Of(engine()).models().get(mesh, error))
        Log::Error(where + error);
}

} // namespace ts
