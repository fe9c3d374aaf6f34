#pragma once
// Composite models described in data: assets/models/<name>.json, named by a Renderer's mesh as
// "models/<name>.json".
//
//   {"parts": [{"name": "Body", "mesh": "capsule", "position": [0, 0, 0],
//               "rotation": [90, 0, 0], "scale": [1.6, 4, 1.6], "color": [0.3, 0.4, 0.2, 1]}]}
//
// A part is a built-in mesh (not "terrain") placed in the model's local frame (units, Euler
// degrees in the order of Math.h), tinted by its colour (RGBA 0..1, white by default; the
// Renderer's colour multiplies it); "emission" (0..1) makes it glow. A part whose name is also the
// name of a child of the renderer's object (or of one of its children, the first found depth first)
// follows that object's pose, so a "Rotor" child with a Spin turns the rotor: without a "pivot" the
// part's place is measured from that object; with "pivot": [x, y, z] (model units) the part keeps
// its place in the model and turns about the pivot as that object is turned relative to the
// renderer's object, wherever the template put it. Several parts may share a name (four
// propellers driven by one "Rotor" child, each turning about its own pivot).

#include "engine/Assets.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ts {

struct ModelPart {
    std::string name;
    std::string mesh = "box";
    Vec3 position{0.0f}; // model-local units
    Vec3 rotation{0.0f}; // model-local Euler degrees
    Vec3 scale{1.0f};
    Vec4 color{1.0f};
    float emission = 0.0f;     // 0..1: share of the colour that shines unlit (lamps, afterburners)
    std::optional<Vec3> pivot; // model units: where the part turns with its object

    // The part's pose in the model's frame.
    glm::mat4 localMatrix() const;
};

class Object;
// The object's pose in the world as a matrix (its parents' poses times its own, scale included).
glm::mat4 WorldMatrix(const Object& o);
// Where `part` of the model drawn by `owner` lies in the world: in the model's frame, or
// following the descendant of `owner` named like it (see the file's header).
glm::mat4 PartWorldMatrix(const Object& owner, const ModelPart& part);

struct Model {
    std::vector<ModelPart> parts;
};

// True when a mesh name refers to a model file ("models/<name>.json").
bool IsModelPath(const std::string& mesh);

// Reads a model document; returns an error naming `file`, the JSON location and what was
// expected, empty on success.
std::string ParseModel(const Json& doc, const std::string& file, Model& out);

// Model files read once and kept for the engine's life.
class ModelLibrary {
public:
    explicit ModelLibrary(AssetPaths assets) : assets_(std::move(assets)) {}
    // The model at an asset path, or nullptr with an error. A failed file is not read again.
    const Model* get(const std::string& path, std::string& error);

private:
    AssetPaths assets_;
    std::map<std::string, std::unique_ptr<Model>> models_;
    std::map<std::string, std::string> failures_;
};

} // namespace ts
