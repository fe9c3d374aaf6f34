/*
 * Turns the scene's environment JSON into checked settings and collects the lights for a frame.
 * Parsing walks the top-level keys and hands each to a reader for its block; these share small
 * readers for colours, numbers and paths, and report failure as a non-empty string that gains its
 * path on the way out. The block readers fill a local copy and store it only when the whole block
 * is good. Gathering then combines the parsed settings with the scene's Light components, so
 * parsing comes first.
 */
#include "render/RenderEnvironment.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "render/Light.h"

#include <algorithm>

namespace ts {

namespace {

// Reads into a local, so `out` changes only on success. Components above 1 are accepted.
std::string ReadColor(const Json& j, Vec3& out) {
    Vec3 c;
    if (!ReadFloats<3>(j, &c.x).empty())
        return "expected a colour [r, g, b]";
    if (glm::any(glm::lessThan(c, Vec3(0.0f))))
        return "colour components must not be negative";
    out = c;
    return {};
}

// Takes any JSON number, negative ones included; ranges are for the callers to check.
std::string ReadNumber(const Json& j, float& out) {
    if (!j.is_number())
        return "expected a number";
    out = j.get<float>();
    return {};
}

// Reads the keys of a sub-block through `readKey`, naming the key of the first error.
template <class F>
std::string ReadBlock(const Json& j, const std::string& name, F&& readKey) {
    // Keys before the first bad one have already been handed to `readKey`, which is why callers
    // read into a copy.
    if (!j.is_object())
        return name + ": expected an object";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::string e = readKey(it.key(), it.value()); !e.empty())
            return name + "/" + it.key() + ": " + e;
    return {};
}

// Only `false` switches fog off; `true` is refused as not an object. Reading starts from a fresh
// Fog rather than the current one, so an empty object means fog from 200 to 1500 with the colour
// unset.
std::string ReadFog(const Json& j, Fog& fog) {
    if (j.is_boolean() && !j.get<bool>()) {
        fog.enabled = false;
        return {};
    }
    Fog read;
    read.enabled = true;
    std::string e = ReadBlock(j, "fog", [&](const std::string& key, const Json& v) -> std::string {
        if (key == "color") {
            Vec3 c;
            std::string err = ReadColor(v, c);
            // Stored even when the colour was bad, which does no harm: an error discards the whole
            // of `read`.
            read.color = c;
            return err;
        }
        if (key == "start")
            return ReadNumber(v, read.start);
        if (key == "end")
            return ReadNumber(v, read.end);
        return "unknown key (color, start, end)";
    });
    // Checked once all keys are in, because either may come first and a missing one keeps its
    // default: {"end": 100} alone fails against the default start of 200.
    if (e.empty() && !(read.start >= 0.0f && read.end > read.start))
        e = "fog: \"end\" must lie beyond \"start\", both from 0";
    if (e.empty())
        fog = read;
    return e;
}

std::string ReadSun(const Json& j, Sun& sun) {
    // Starts from the current sun, so keys left out keep their values.
    Sun read = sun;
    std::string e = ReadBlock(j, "sun", [&](const std::string& key, const Json& v) -> std::string {
        if (key == "direction") {
            Vec3 d;
            if (!ReadFloats<3>(v, &d.x).empty())
                return "expected a direction [x, y, z]";
            // Normalizing a zero vector would give NaN. Any other length is fine: [0, -2, 0]
            // becomes [0, -1, 0].
            if (glm::length(d) < 1e-6f)
                return "the direction must not be zero";
            read.direction = glm::normalize(d);
            return {};
        }
        if (key == "color")
            return ReadColor(v, read.color);
        // A negative intensity passes here; GatherLighting raises it to 0.
        if (key == "intensity")
            return ReadNumber(v, read.intensity);
        return "unknown key (direction, color, intensity)";
    });
    if (e.empty())
        sun = read;
    return e;
}

// `out` is written before the sign is checked, so it holds the bad value after an error. Callers
// must pass a copy they can drop.
std::string ReadNonNegative(const Json& j, float& out) {
    if (std::string e = ReadNumber(j, out); !e.empty())
        return e;
    return out < 0.0f ? "must not be negative" : "";
}

// Checks only for a non-empty string, not that the asset exists.
std::string ReadString(const Json& j, std::string& out) {
    if (!j.is_string() || j.get<std::string>().empty())
        return "expected an asset path";
    out = j.get<std::string>();
    return {};
}

// The JSON type picks the form: an array is a flat colour, a string a preset, an object a dome.
// `env` is touched only after the value has been accepted.
std::string ReadSky(const Json& j, Environment& env) {
    const char* expected =
        "expected a colour [r, g, b], \"day\", \"dusk\", \"night\" or a dome {\"preset\", "
        "\"zenith\", \"horizon\", \"sunSize\", \"sunGlow\", \"stars\"}";
    if (j.is_array()) {
        Vec3 c;
        // A wrong shape gets the full list of accepted forms, while a negative component keeps its
        // more exact message.
        if (std::string e = ReadColor(j, c); !e.empty())
            return std::string("sky: ") + (e.starts_with("expected") ? expected : e.c_str());
        env.sky = c;
        // A flat colour and a dome exclude each other, so a dome set earlier has to go.
        env.dome.reset();
        return {};
    }
    // The defaults equal the "day" preset, so an object without a preset changes the day sky.
    SkyDome dome;
    if (j.is_string()) {
        if (!SkyPreset(j.get<std::string>(), dome))
            return std::string("sky: ") + expected;
    } else if (j.is_object()) {
        // The preset goes first, whatever the key order, so the other keys change it.
        if (j.contains("preset") &&
            (!j["preset"].is_string() || !SkyPreset(j["preset"].get<std::string>(), dome)))
            return "sky/preset: expected \"day\", \"dusk\" or \"night\"";
        std::string e =
            ReadBlock(j, "sky", [&](const std::string& key, const Json& v) -> std::string {
                // Already applied above; accepted here so that it isn't reported as unknown.
                if (key == "preset")
                    return {};
                if (key == "zenith")
                    return ReadColor(v, dome.zenith);
                if (key == "horizon")
                    return ReadColor(v, dome.horizon);
                if (key == "sunSize")
                    return ReadNonNegative(v, dome.sunSize);
                if (key == "sunGlow")
                    return ReadNonNegative(v, dome.sunGlow);
                if (key == "stars")
                    return ReadNonNegative(v, dome.stars);
                return "unknown key (preset, zenith, horizon, sunSize, sunGlow, stars)";
            });
        if (!e.empty())
            return e;
    } else {
        return std::string("sky: ") + expected;
    }
    env.dome = dome;
    // Keeps the flat colour in step with the dome, for users of `sky` such as fog without its own
    // colour.
    env.sky = dome.horizon;
    return {};
}

std::string ReadTerrain(const Json& j, TerrainLook& terrain) {
    TerrainLook read = terrain;
    std::string e =
        ReadBlock(j, "terrain", [&](const std::string& key, const Json& v) -> std::string {
            // The two heights are world y values and may be negative, unlike the numbers below.
            if (key == "sandTop")
                return ReadNumber(v, read.sandTop);
            if (key == "snowLine")
                return ReadNumber(v, read.snowLine);
            if (key == "rockSlope")
                return ReadNonNegative(v, read.rockSlope);
            if (key == "tile")
                return ReadNonNegative(v, read.tile);
            if (key == "detail")
                return ReadNonNegative(v, read.detail);
            if (key == "sand")
                return ReadString(v, read.sand);
            if (key == "grass")
                return ReadString(v, read.grass);
            if (key == "rock")
                return ReadString(v, read.rock);
            if (key == "snow")
                return ReadString(v, read.snow);
            return "unknown key (sandTop, snowLine, rockSlope, tile, detail, sand, grass, rock, "
                   "snow)";
        });
    // ReadNonNegative lets 0 through, but a texture repeat needs a positive size.
    if (e.empty() && read.tile <= 0.0f)
        e = "terrain/tile: must be more than 0";
    if (e.empty())
        terrain = read;
    return e;
}

std::string ReadWater(const Json& j, WaterLook& water) {
    WaterLook read = water;
    std::string e =
        ReadBlock(j, "water", [&](const std::string& key, const Json& v) -> std::string {
            if (key == "deep")
                return ReadColor(v, read.deep);
            if (key == "shallow")
                return ReadColor(v, read.shallow);
            if (key == "waveHeight")
                return ReadNonNegative(v, read.waveHeight);
            if (key == "waveSpeed")
                return ReadNonNegative(v, read.waveSpeed);
            if (key == "shore")
                return ReadNonNegative(v, read.shore);
            if (key == "opacity")
                return ReadNonNegative(v, read.opacity);
            return "unknown key (deep, shallow, waveHeight, waveSpeed, shore, opacity)";
        });
    // The lower bound was checked while reading the key, so only the upper one is left; exactly 1
    // is allowed.
    if (e.empty() && read.opacity > 1.0f)
        e = "water/opacity: must lie in 0..1";
    if (e.empty())
        water = read;
    return e;
}

std::string ReadShadows(const Json& j, ShadowLook& shadows) {
    ShadowLook read = shadows;
    std::string e =
        ReadBlock(j, "shadows", [&](const std::string& key, const Json& v) -> std::string {
            if (key == "strength")
                return ReadNonNegative(v, read.strength);
            if (key == "distance")
                return ReadNonNegative(v, read.distance);
            return "unknown key (strength, distance)";
        });
    // As with the water's opacity, 0 was checked on reading and 1 is allowed.
    if (e.empty() && read.strength > 1.0f)
        e = "shadows/strength: must lie in 0..1";
    if (e.empty())
        shadows = read;
    return e;
}

std::string ReadEnvironmentKey(const std::string& key, const Json& v, Environment& env) {
    if (key == "sky")
        return ReadSky(v, env);
    if (key == "ambient") {
        std::string e = ReadColor(v, env.ambient);
        // ReadColor doesn't know which key it reads, so the name is added here; the block readers
        // add their own.
        return e.empty() ? e : "ambient: " + e;
    }
    if (key == "fog")
        return ReadFog(v, env.fog);
    if (key == "sun")
        return ReadSun(v, env.sun);
    if (key == "terrain")
        return ReadTerrain(v, env.terrain);
    if (key == "water")
        return ReadWater(v, env.water);
    if (key == "shadows")
        return ReadShadows(v, env.shadows);
    return key + ": unknown key (sky, ambient, fog, sun, terrain, water, shadows)";
}

} // namespace

bool ParseRenderQuality(const std::string& name, RenderQuality& out) {
    // Compares against RenderQualityName, so the two functions can't disagree on spelling. The
    // match is exact, case included, and `out` is untouched when nothing matches.
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
        if (name == RenderQualityName(q)) {
            out = q;
            return true;
        }
    return false;
}

const char* RenderQualityName(RenderQuality quality) {
    switch (quality) {
    case RenderQuality::Low:
        return "low";
    case RenderQuality::Medium:
        return "medium";
    case RenderQuality::High:
        return "high";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "medium";
}

bool SkyPreset(const std::string& name, SkyDome& out) {
    if (name == "day") {
        out = SkyDome{};
    } else if (name == "dusk") {
        // Values follow the member order of SkyDome: zenith, horizon, sunSize, sunGlow, stars.
        // Reordering the struct would silently change both presets written this way.
        out = {{0.16f, 0.20f, 0.40f}, {0.96f, 0.58f, 0.34f}, 1.6f, 1.0f, 0.0f};
    } else if (name == "night") {
        // The disc is the moon: small, pale, with a faint halo.
        out = {{0.01f, 0.015f, 0.05f}, {0.10f, 0.12f, 0.21f}, 0.9f, 0.15f, 1.0f};
    } else {
        return false;
    }
    return true;
}

// `out` isn't reset, and blocks accepted before an error stay applied. With `where` "level",
// {"water": {"opacity": 1.5}} returns "level: environment/water/opacity: must lie in 0..1".
std::string ParseEnvironment(const Json& block, const std::string& where, Environment& out) {
    if (!block.is_object())
        return where + ": environment: expected an object";
    for (auto it = block.begin(); it != block.end(); ++it)
        if (std::string e = ReadEnvironmentKey(it.key(), it.value(), out); !e.empty())
            return where + ": environment/" + e;
    return {};
}

FrameLighting GatherLighting(const Scene& scene, const Environment& environment, const Vec3& eye) {
    FrameLighting out;
    out.ambient = environment.ambient;
    out.sunDirection = environment.sun.direction;
    // The environment's sun goes in first and stands unless a directional light replaces it below.
    out.sunColor = environment.sun.color * std::max(environment.sun.intensity, 0.0f);
    bool sunFromLight = false;
    for (const Light* l : scene.findComponents<Light>()) {
        if (!l->enabled())
            continue;
        const float intensity = std::max(l->intensity, 0.0f);
        if (l->kind == LightKind::Directional) {
            // The first directional light is the sun; a second one adds nothing.
            if (!sunFromLight) {
                // Set whatever the intensity, so an enabled directional light at 0 still takes the
                // sun's place and leaves the scene without sunlight.
                sunFromLight = true;
                out.sunDirection = l->object().forward();
                out.sunColor = l->color * intensity;
            }
        } else if (intensity > 0.0f && l->range > 0.0f) {
            out.points.push_back({l->object().position(), l->color * intensity, l->range});
        }
    }
    // The stable sort keeps lights at equal distance in the order they were found, so ties at the
    // cut below don't depend on the sort.
    std::stable_sort(out.points.begin(), out.points.end(), [&](const auto& a, const auto& b) {
        return glm::distance(a.position, eye) < glm::distance(b.position, eye);
    });
    // Cutting after the sort drops the farthest: of 11 lights the nearest 8 stay.
    if (out.points.size() > kMaxPointLights)
        out.points.resize(kMaxPointLights);
    return out;
}

} // namespace ts
