#pragma once
// What lights a scene and fills its background: the scene file's "environment" block, and the
// lights gathered for one drawn frame.
//
// The "environment" block (every key optional; colours are [r, g, b] in 0..1, heights and
// distances in world units):
//   {"sky": [0.45, 0.62, 0.82],        a flat colour behind everything (default: the camera's),
//    "sky": "day" | "dusk" | "night",  or a sky dome from a preset,
//    "sky": {"preset": "dusk",         or a dome with its own colours (each key optional):
//            "zenith": [r, g, b],        colour straight up
//            "horizon": [r, g, b],       colour at the horizon (and the fog's default colour)
//            "sunSize": 1.2,             angular radius of the sun's disc, degrees (0: none)
//            "sunGlow": 0.5,             brightness of the halo round the sun, 0..
//            "stars": 0},                brightness of the stars, 0 (none) to 1
//    "ambient": [0.35, 0.37, 0.42],    light that reaches every surface
//    "fog": {"color": [r, g, b],       linear fog by distance from the camera, in units;
//            "start": 200, "end": 1500},  colour defaults to the sky's (the dome's horizon),
//                                       false or absent: no fog. The dome fades into the fog
//                                       colour towards the horizon, so there is no seam.
//    "sun": {"direction": [x, y, z],   world direction the sunlight travels (made unit)
//            "color": [1, 0.96, 0.9], "intensity": 1},
//    "terrain": {                      the look of renderers with material "terrain":
//            "sandTop": 3,               world height below which the ground is sand
//            "snowLine": 150,            world height above which it is snow
//            "rockSlope": 0.45,          slopes steeper than this (1 - normal.y) are rock
//            "tile": 24,                 units one repeat of a layer texture covers
//            "detail": 60,               distance within which the fine detail texture shows
//            "sand": "textures/terrain_sand.png", "grass": ..., "rock": ..., "snow": ...},
//                                        the four layer textures (asset paths)
//    "water": {                        the look of renderers with material "water":
//            "deep": [r, g, b], "shallow": [r, g, b],  body colours seen from above
//            "waveHeight": 1,            strength of the ripples (0: a mirror)
//            "waveSpeed": 1,             how fast they move
//            "shore": 6,                 width of the lighter band along land, units
//            "opacity": 0.85},           how much of what lies below is hidden looking down
//    "shadows": {"strength": 0.6,      how dark a shadow is (0 none, 1 black)
//            "distance": 250}}           shadows are drawn this far from the camera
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

// A sky dome: a vertical gradient with the sun's disc, and stars at night.
struct SkyDome {
    Vec3 zenith{0.20f, 0.42f, 0.78f};
    Vec3 horizon{0.70f, 0.80f, 0.90f};
    float sunSize = 1.2f; // degrees, angular radius of the disc
    float sunGlow = 0.5f;
    float stars = 0.0f; // 0..1
};

// The presets "day", "dusk" and "night"; false when `name` is none of them.
bool SkyPreset(const std::string& name, SkyDome& out);

struct TerrainLook {
    float sandTop = 3.0f;    // world y
    float snowLine = 150.0f; // world y
    float rockSlope = 0.45f; // 1 - normal.y
    float tile = 24.0f;      // units per layer texture repeat
    float detail = 60.0f;    // units from the camera
    std::string sand = "textures/terrain_sand.png";
    std::string grass = "textures/terrain_grass.png";
    std::string rock = "textures/terrain_rock.png";
    std::string snow = "textures/terrain_snow.png";
};

struct WaterLook {
    Vec3 deep{0.03f, 0.15f, 0.26f};
    Vec3 shallow{0.10f, 0.38f, 0.44f};
    float waveHeight = 1.0f;
    float waveSpeed = 1.0f;
    float shore = 6.0f; // units
    float opacity = 0.85f;
};

struct ShadowLook {
    float strength = 0.6f;
    float distance = 250.0f; // units from the camera
};

struct Environment {
    std::optional<Vec3> sky;     // flat colour, or the dome's horizon; unset: the camera's
    std::optional<SkyDome> dome; // set: a sky dome is drawn behind everything
    Vec3 ambient{0.35f, 0.37f, 0.42f};
    Fog fog;
    Sun sun;
    TerrainLook terrain;
    WaterLook water;
    ShadowLook shadows;
};

// How much the renderer draws: Low has blob shadows under aircraft and no detail texture,
// Medium a 1024-texel shadow map, High a 2048-texel one with softened edges.
enum class RenderQuality { Low, Medium, High };
// "low", "medium", "high"; false for anything else.
bool ParseRenderQuality(const std::string& name, RenderQuality& out);
const char* RenderQualityName(RenderQuality quality);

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
