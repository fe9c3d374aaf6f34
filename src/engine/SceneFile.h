#pragma once
// Scene and template files: assets/scenes/<name>.json and assets/templates/<name>.json.
//
// A scene file:    {"environment": {...}, "objects": [ <object>, ... ]}
// A template file: <object>
// An object:       {"name": "Player", "tag": "Player", "layer": "Player", "active": true,
//                   "position": [x, y, z], "rotation": [pitch, heading, bank], "scale": [x, y, z],
//                   "components": [{"type": "PlayerControl", "enabled": true, "thrust": 12}],
//                   "children": [ <object>, ... ]}
// or a placed template, whose keys override the copy's root:
//                  {"template": "Player", "position": [...], "components": [...],
//                   "overrides": [{"path": "weapon/Bullet", "components": [...]}]}
// A component entry for a type the copy already carries changes that component's fields;
// any other entry adds a component. Errors name the file, the JSON location and what was
// expected; on error nothing of the file is added to the scene.

#include "engine/FieldCodec.h"
#include "engine/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ts {

class Engine;
class Object;
class Scene;

// Parsed template files, read once.
class TemplateLibrary {
public:
    explicit TemplateLibrary(Engine& engine) : engine_(engine) {}
    // The template's JSON, or nullptr with an error. The first read also checks it fully.
    const Json* get(const std::string& name, std::string& error);
    bool exists(const std::string& name) const;

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<Json>> cache_;
};

class SceneBuilder {
public:
    SceneBuilder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}

    // Builds the objects of assets/scenes/<name>.json into the scene (not yet awake).
    std::string buildScene(const std::string& name, std::vector<Object*>& roots);
    // Builds objects from an already parsed scene document (tests, tools).
    std::string buildSceneJson(const Json& doc, const std::string& file,
                               std::vector<Object*>& roots);
    // Builds one object (its scene-file JSON) into the scene and wakes it at once; nullptr
    // with an error naming `file` and the JSON location. Tests and tools add objects this way.
    Object* addObject(const Json& object, const std::string& file, std::string& error);
    // A live copy of a template at a world pose, named "<name>(Clone)"; nullptr with an error.
    Object* instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                        std::string& error);
    // Builds a template into the scene without waking it (checking a template file).
    std::string checkTemplate(const std::string& name, const Json& doc);

private:
    // The two kinds of object entry, each a few steps over the helpers below; nullptr with an
    // error, after discarding what was built when `parent` is null.
    Object* buildObject(const Json& j, Object* parent, LoadContext& ctx, std::string& error);
    Object* placeTemplate(const Json& j, Object* parent, LoadContext& ctx, std::string& error);

    // A copy of the template `name` under `parent`, read as its own file.
    Object* instantiateTemplate(const std::string& name, Object* parent, LoadContext& ctx,
                                std::string& error);
    // The entry's properties and components onto `o`; a placed entry renames and merges into
    // the components the copy already has.
    std::string applyFields(const Json& j, Object* o, LoadContext& ctx, bool placed);
    std::string applyProperties(const Json& j, Object* o, LoadContext& ctx, bool placed);
    std::string applyComponents(const Json& list, Object* o, LoadContext& ctx, bool merge);
    // The entry's "children", built under `parent`.
    void buildChildren(const Json& j, Object* parent, LoadContext& ctx, std::string& error);
    // A placed template's "overrides", each applied to the object at its path in the copy.
    void applyOverrides(const Json& j, Object* root, const std::string& name, LoadContext& ctx,
                        std::string& error);
    // `built`, or nullptr after discarding it when the build failed at the outermost level.
    Object* keepUnlessFailed(Object* built, Object* parent, const std::string& error);
    std::string resolve(LoadContext& ctx);
    void discard(std::vector<Object*>& built);
    void finish(Object* root);

    Engine& engine_;
    Scene& scene_;
    std::vector<std::string> templateChain_; // the templates being placed, outermost first
    int objectsBuilt_ = 0;                   // by this builder, against the cap of one load
};

// Reads a JSON file; returns an error naming the file and the parse position.
std::string ReadJsonFile(const std::string& path, Json& out);

} // namespace ts
