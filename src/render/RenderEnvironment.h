#pragma once
// What lights a scene and fills its background: the scene file's "environment" block, and the
// lights gathered for one drawn frame.
//
// The "environment" block (every key optional; colours are [r, g, b] in 0..1):
//   {"sky": [0.45, 0.62, 0.82],        clear colour behind everything (default: the camera's)
//    "ambient": [0.35, 0.37, 0.42],    light that reaches every surface
//    "fog": {"color": [r, g, b],       linear fog by distance from the camera, in units;
//            "start": 200, "end": 1500},  colour defaults to the sky; false or absent: no fog
//    "sun": {"direction": [x, y, z],   world direction the sunlight travels (made unit)
//            "color": [1, 0.96, 0.9], "intensity": 1}}
// An enabled directional Light on an active object replaces the "sun" block.

#include "engine/FieldCodec.h"
#include "engine/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace ts {

class Scene;

struct Fog {
    bool enabled = false;
    std::optional<Vec3> color; // unset: the sky colour
    float start = 200.0f;      // units from the camera
    float end = 1500.0f;
};

struct Sun {
    Vec3 direction = glm::normalize(Vec3(0.35f, -1.0f, 0.45f)); // world, unit
    Vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
};

struct Environment {
    std::optional<Vec3> sky; // unset: the main camera's clear colour
    Vec3 ambient{0.35f, 0.37f, 0.42f};
    Fog fog;
    Sun sun;
};

// Reads an "environment" block. Returns an error naming `where` (the scene), the key and what
// was expected, empty on success; on error `out` keeps its defaults for the keys not read.
std::string ParseEnvironment(const Json& block, const std::string& where, Environment& out);

// A point light as the renderer draws it.
struct PointLightSample {
    Vec3 position{0.0f}; // world
    Vec3 color{0.0f};    // colour times intensity
    float range = 0.0f;  // units; the light reaches zero there
};

inline constexpr int kMaxPointLights = 8;

struct FrameLighting {
    Vec3 sunDirection{0.0f, -1.0f, 0.0f}; // world, unit
    Vec3 sunColor{0.0f};                  // colour times intensity (zero: no sun)
    Vec3 ambient{0.0f};
    std::vector<PointLightSample> points; // at most kMaxPointLights, nearest the eye first
};

// The lights of a frame: the sun (a directional Light or the environment's), the ambient and
// the point lights with a positive intensity and range nearest to `eye` (world).
FrameLighting GatherLighting(const Scene& scene, const Environment& environment, const Vec3& eye);

} // namespace ts
