#include "render/RenderEnvironment.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "render/Light.h"

#include <algorithm>

namespace ts {

namespace {

std::string ReadColor(const Json& j, Vec3& out) {
    Vec3 c;
    if (!ReadFloats<3>(j, &c.x).empty())
        return "expected a colour [r, g, b]";
    if (glm::any(glm::lessThan(c, Vec3(0.0f))))
        return "colour components must not be negative";
    out = c;
    return {};
}

std::string ReadNumber(const Json& j, float& out) {
    if (!j.is_number())
        return "expected a number";
    out = j.get<float>();
    return {};
}

// Reads the keys of a sub-block through `readKey`, naming the key of the first error.
template <class F>
std::string ReadBlock(const Json& j, const std::string& name, F&& readKey) {
    if (!j.is_object())
        return name + ": expected an object";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::string e = readKey(it.key(), it.value()); !e.empty())
            return name + "/" + it.key() + ": " + e;
    return {};
}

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
            read.color = c;
            return err;
        }
        if (key == "start")
            return ReadNumber(v, read.start);
        if (key == "end")
            return ReadNumber(v, read.end);
        return "unknown key (color, start, end)";
    });
    if (e.empty() && !(read.start >= 0.0f && read.end > read.start))
        e = "fog: \"end\" must lie beyond \"start\", both from 0";
    if (e.empty())
        fog = read;
    return e;
}

std::string ReadSun(const Json& j, Sun& sun) {
    Sun read = sun;
    std::string e = ReadBlock(j, "sun", [&](const std::string& key, const Json& v) -> std::string {
        if (key == "direction") {
            Vec3 d;
            if (!ReadFloats<3>(v, &d.x).empty())
                return "expected a direction [x, y, z]";
            if (glm::length(d) < 1e-6f)
                return "the direction must not be zero";
            read.direction = glm::normalize(d);
            return {};
        }
        if (key == "color")
            return ReadColor(v, read.color);
        if (key == "intensity")
            return ReadNumber(v, read.intensity);
        return "unknown key (direction, color, intensity)";
    });
    if (e.empty())
        sun = read;
    return e;
}

std::string ReadEnvironmentKey(const std::string& key, const Json& v, Environment& env) {
    if (key == "sky") {
        Vec3 c;
        std::string e = ReadColor(v, c);
        if (e.empty())
            env.sky = c;
        return e.empty() ? e : "sky: " + e;
    }
    if (key == "ambient") {
        std::string e = ReadColor(v, env.ambient);
        return e.empty() ? e : "ambient: " + e;
    }
    if (key == "fog")
        return ReadFog(v, env.fog);
    if (key == "sun")
        return ReadSun(v, env.sun);
    return key + ": unknown key (sky, ambient, fog, sun)";
}

} // namespace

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
    out.sunColor = environment.sun.color * std::max(environment.sun.intensity, 0.0f);
    bool sunFromLight = false;
    for (const Light* l : scene.findComponents<Light>()) {
        if (!l->enabled())
            continue;
        const float intensity = std::max(l->intensity, 0.0f);
        if (l->kind == LightKind::Directional) {
            // The first directional light is the sun; a second one adds nothing.
            if (!sunFromLight) {
                sunFromLight = true;
                out.sunDirection = l->object().forward();
                out.sunColor = l->color * intensity;
            }
        } else if (intensity > 0.0f && l->range > 0.0f) {
            out.points.push_back({l->object().position(), l->color * intensity, l->range});
        }
    }
    std::stable_sort(out.points.begin(), out.points.end(), [&](const auto& a, const auto& b) {
        return glm::distance(a.position, eye) < glm::distance(b.position, eye);
    });
    if (out.points.size() > kMaxPointLights)
        out.points.resize(kMaxPointLights);
    return out;
}

} // namespace ts
