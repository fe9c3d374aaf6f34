#pragma once
// Composite models described in data: assets/models/<name>.json, named by a Renderer's mesh as
// "models/<name>.json".
//
//   {"parts": [{"name": "Body", "mesh": "capsule", "position": [0, 0, 0],
//               "rotation": [90, 0, 0], "scale": [1.6, 4, 1.6], "color": [0.3, 0.4, 0.2, 1]}]}
//
// A part is a built-in mesh (not "terrain") placed in the model's local frame (units, Euler
// degrees in the order of Math.h), tinted by its colour (RGBA 0..1, white by default; the
// Renderer's colour multiplies it). A part whose name is also the name of a child of the
// renderer's object follows that child's pose, so a "Rotor" child with a Spin turns the rotor.

#include "engine/Assets.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"

#include <map>
#include <memory>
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

    // The part's pose in the model's frame.
    glm::mat4 localMatrix() const;
};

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
