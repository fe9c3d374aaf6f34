/*
 * Reads asset references from scene data and turns relative asset paths into full file paths.
 * Textures and sound clips share one reader, which checks the path's form and then its existence;
 * a template is checked by asking the template library for it. Lookups go through the roots in
 * order and remember what they find.
 */
#include "engine/Assets.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"

#include <filesystem>
#include <sstream>

namespace ts {

// --- scene-file values ---

namespace {
// Returns an error text, empty on success; out changes only on success, and null clears it.
// Without an engine in the context the existence check is skipped.
std::string ReadAssetPath(const Json& j, std::string& out, LoadContext& ctx, const char* what) {
    if (j.is_null()) {
        out.clear();
        return {};
    }
    if (!j.is_string())
        return std::string("expected the path of ") + what + " under assets/, or null";
    const std::string p = j.get<std::string>();
    if (!IsSafeRelativePath(p))
        return "asset path '" + p + "' must stay inside assets/";
    if (ctx.engine && !ctx.engine->assets().exists(p))
        return std::string("no ") + what + " at assets/" + p;
    out = p;
    return {};
}
} // namespace

std::string FieldCodec<Texture>::read(const Json& j, Texture& v, LoadContext& ctx) {
    return ReadAssetPath(j, v.path, ctx, "texture");
}

std::string FieldCodec<SoundClip>::read(const Json& j, SoundClip& v, LoadContext& ctx) {
    return ReadAssetPath(j, v.path, ctx, "sound clip");
}

std::string FieldCodec<Template>::read(const Json& j, Template& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.name.clear();
        return {};
    }
    if (!j.is_string())
        return "expected a template name or null";
    const std::string name = j.get<std::string>();
    if (ctx.engine) {
        std::string error;
        if (!ctx.engine->templates().get(name, error))
            return "template '" + Log::Cut(name) + "' cannot be used: " + error;
    }
    // Assigned last, so a refused name leaves the old one in place.
    v.name = name;
    return {};
}

// --- asset paths ---

bool IsSafeRelativePath(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos ||
        relative.find('\0') != std::string::npos)
        return false;
    std::stringstream parts(relative);
    std::string part;
    // Compares whole parts: "a/../b" and "a//b" are refused, while "a..b" passes.
    while (std::getline(parts, part, '/'))
        if (part == ".." || part.empty())
            return false;
    return true;
}

AssetPaths::AssetPaths(std::vector<std::string> roots) : roots_(std::move(roots)) {}

AssetPaths::AssetPaths(std::string first, std::string second)
    : roots_{std::move(first), std::move(second)} {}

std::string AssetPaths::resolve(const std::string& relative) const {
    // Looking here before the path check is sound because only paths that passed it are ever
    // stored.
    if (const auto known = found_.find(relative); known != found_.end())
        return known->second;
    if (!IsSafeRelativePath(relative))
        return {};
    // With an error code the file test reports failure instead of throwing, and the search moves
    // on to the next root.
    std::error_code ec;
    for (const std::string& root : roots_) {
        if (root.empty())
            continue;
        const std::string full = root + "/" + relative;
        if (std::filesystem::is_regular_file(full, ec))
            return found_.emplace(relative, full).first->second;
    }
    // A miss is not remembered, so a file that appears later can still be found.
    return {};
}

} // namespace ts
