/*
 * Reads a JSON model document into a list of parts and works out where each part lies in the
 * world. Errors travel as returned strings, empty meaning success, from the field codecs through
 * ReadPartKey and ReadPart up to ParseModel, which puts the file and JSON location in front.
 * ModelLibrary keeps both outcomes by asset path, so the first result for a path stands. Placement
 * is separate from reading: PartWorldMatrix searches the owner's descendants by name at each call
 * and so follows the object tree as it is then.
 */
#include "geometry/Model.h"

#include "engine/Object.h"
#include "engine/SceneFile.h"
#include "geometry/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ts {

namespace {

std::string ReadPartKey(const std::string& key, const Json& value, ModelPart& part,
                        LoadContext& ctx) {
    if (key == "name")
        return FieldCodec<std::string>::read(value, part.name, ctx);
    if (key == "position")
        return FieldCodec<Vec3>::read(value, part.position, ctx);
    if (key == "rotation")
        return FieldCodec<Vec3>::read(value, part.rotation, ctx);
    if (key == "scale")
        return FieldCodec<Vec3>::read(value, part.scale, ctx);
    if (key == "color")
        return FieldCodec<Vec4>::read(value, part.color, ctx);
    if (key == "emission")
        return FieldCodec<float>::read(value, part.emission, ctx);
    if (key == "pivot") {
        Vec3 pivot;
        if (std::string e = FieldCodec<Vec3>::read(value, pivot, ctx); !e.empty())
            return e;
        // Set only after a complete read, since PartWorldMatrix chooses its formula by whether a
        // pivot is present.
        part.pivot = pivot;
        return {};
    }
    if (key == "mesh") {
        if (std::string e = FieldCodec<std::string>::read(value, part.mesh, ctx); !e.empty())
            return e;
        // IsBuiltinMesh accepts "terrain" too, but BuiltinMesh makes no triangles for it, so it is
        // refused here.
        if (!IsBuiltinMesh(part.mesh) || part.mesh == "terrain")
            return "unknown mesh '" + part.mesh +
                   "' (box, sphere, cylinder, cone, capsule or plane)";
        return {};
    }
    return "unknown key '" + key +
           "' (name, mesh, position, rotation, scale, color, emission, pivot)";
}

std::string ReadPart(const Json& j, ModelPart& part, LoadContext& ctx) {
    if (!j.is_object())
        return "expected a part object";
    const std::string base = ctx.location;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.location = base + "/" + it.key();
        // An early return leaves ctx.location at the failing key, so ParseModel can report a place
        // such as /parts/2/scale.
        if (std::string e = ReadPartKey(it.key(), it.value(), part, ctx); !e.empty())
            return e;
    }
    ctx.location = base;
    return {};
}

} // namespace

glm::mat4 ModelPart::localMatrix() const {
    // Applies right to left: scale, rotate, translate. Unrotated, with scale (2, 1, 1) and
    // position (5, 0, 0), the point (0.5, 0, 0) lands at (6, 0, 0).
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(FromEuler(rotation)) *
           glm::scale(glm::mat4(1.0f), scale);
}

glm::mat4 WorldMatrix(const Object& o) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.localPosition()) *
                            glm::mat4_cast(o.localRotation()) *
                            glm::scale(glm::mat4(1.0f), o.localScale());
    return o.parent() ? WorldMatrix(*o.parent()) * local : local;
}

namespace {

// The first child of `o` or of its children (depth first) named `name`, or nullptr.
const Object* DescendantNamed(const Object& o, const std::string& name) {
    for (const Object* c : o.children()) {
        if (c->name() == name)
            return c;
        if (const Object* d = DescendantNamed(*c, name))
            return d;
    }
    return nullptr;
}

} // namespace

glm::mat4 PartWorldMatrix(const Object& owner, const ModelPart& part) {
    const Object* follow = DescendantNamed(owner, part.name);
    if (!follow)
        return WorldMatrix(owner) * part.localMatrix();
    if (!part.pivot)
        return WorldMatrix(*follow) * part.localMatrix();
    // The owner's rotation is cancelled here because WorldMatrix(owner) applies it again below.
    // Equal rotations give no turn and leave the part at its designed place. With pivot (1, 0, 0)
    // and a half turn about y, a part at (1.5, 0, 0) moves to (0.5, 0, 0). The followed object's
    // position and scale play no role.
    const Quat turn = glm::inverse(owner.rotation()) * follow->rotation();
    return WorldMatrix(owner) * glm::translate(glm::mat4(1.0f), *part.pivot) *
           glm::mat4_cast(turn) * glm::translate(glm::mat4(1.0f), -*part.pivot) *
           part.localMatrix();
}

bool IsModelPath(const std::string& mesh) {
    return mesh.starts_with("models/") && mesh.ends_with(".json");
}

std::string ParseModel(const Json& doc, const std::string& file, Model& out) {
    LoadContext ctx;
    ctx.file = file;
    auto fail = [&](const std::string& what) {
        return file + ": " + (ctx.location.empty() ? "/" : ctx.location) + ": " + what;
    };
    // The order of the tests matters: doc["parts"] is read only once doc is known to be an object
    // holding that key.
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) {
        ctx.location = "/parts";
        return fail("expected {\"parts\": [ <part>, ... ]}");
    }
    if (doc.size() != 1)
        return fail("unknown key beside \"parts\"");
    Model model;
    const Json& parts = doc["parts"];
    for (size_t i = 0; i < parts.size(); ++i) {
        ctx.location = "/parts/" + std::to_string(i);
        ModelPart part;
        if (std::string e = ReadPart(parts[i], part, ctx); !e.empty())
            return fail(e);
        model.parts.push_back(std::move(part));
    }
    // Assigned only after every part was read, so a failure leaves the caller's model untouched.
    out = std::move(model);
    return {};
}

// The library owns the returned model. A hit in models_ leaves `error` as the caller passed it, so
// test the pointer for success.
const Model* ModelLibrary::get(const std::string& path, std::string& error) {
    if (auto it = models_.find(path); it != models_.end())
        return it->second.get();
    if (auto it = failures_.find(path); it != failures_.end()) {
        error = it->second;
        return nullptr;
    }
    const std::string full = assets_.resolve(path);
    Json doc;
    Model model;
    if (full.empty())
        error = "no model at assets/" + path;
    else if (error = ReadJsonFile(full, doc); error.empty())
        error = ParseModel(doc, "assets/" + path, model);
    // Each branch above has assigned `error`, so text left from an earlier call cannot be mistaken
    // for a failure.
    if (!error.empty()) {
        failures_[path] = error;
        return nullptr;
    }
    return (models_[path] = std::make_unique<Model>(std::move(model))).get();
}

} // namespace ts
