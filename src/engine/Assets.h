#pragma once
// References to files under assets/: textures, sound clips, meshes and templates.
// In scene files each is written as its path under assets/ ("textures/cross.png") or, for
// templates, the template's name ("bullet_normal"); the loader checks that it exists.

#include "engine/FieldCodec.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ts {

// A PNG image under assets/ (or the generated assets). Empty path: not set.
struct Texture {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const Texture&, const Texture&) = default;
};

// A WAV clip under assets/ (or the generated assets). Empty path: not set.
struct SoundClip {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const SoundClip&, const SoundClip&) = default;
};

// A template object by name: assets/templates/<name>.json. Empty name: not set.
struct Template {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const Template&, const Template&) = default;
};

// Where asset files are found: folders laid out like assets/ (scenes/, templates/, models/,
// textures/, sounds/, settings.json), searched in order; the first that holds a file wins.
class AssetPaths {
public:
    AssetPaths() = default; // no folder: nothing resolves
    explicit AssetPaths(std::vector<std::string> roots);
    // A folder searched first, then a second one (a test's fixtures, then the generated assets).
    AssetPaths(std::string first, std::string second);

    // Full path of an asset, or empty when it does not exist (or the path would leave the roots).
    // A path found is remembered, as the game's files stay where they are while it runs: every
    // effect spawned reads its textures' and sounds' paths again.
    std::string resolve(const std::string& relative) const;
    bool exists(const std::string& relative) const { return !resolve(relative).empty(); }
    const std::vector<std::string>& roots() const { return roots_; }

private:
    std::vector<std::string> roots_;
    mutable std::unordered_map<std::string, std::string> found_; // relative path -> full path
};

// True when `relative` is a plain relative path that stays inside its root (no "..", not absolute).
bool IsSafeRelativePath(const std::string& relative);

template <>
struct FieldCodec<Texture> {
    static std::string read(const Json& j, Texture& v, LoadContext& ctx);
    static Json write(const Texture& v) { return v.empty() ? Json(nullptr) : Json(v.path); }
};

template <>
struct FieldCodec<SoundClip> {
    static std::string read(const Json& j, SoundClip& v, LoadContext& ctx);
    static Json write(const SoundClip& v) { return v.empty() ? Json(nullptr) : Json(v.path); }
};

template <>
struct FieldCodec<Template> {
    static std::string read(const Json& j, Template& v, LoadContext& ctx);
    static Json write(const Template& v) { return v.empty() ? Json(nullptr) : Json(v.name); }
};

} // namespace ts
