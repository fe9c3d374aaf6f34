/*
 * Turns a texture key into RGBA pixels or just a size. Both paths ask the generated textures first
 * and resolve an asset file second, so a generated key wins over a file of the same name. Loading
 * writes its output only once decoding has succeeded, so an error leaves it untouched.
 */
#include "render/TextureLoader.h"

#include <stb/stb_image.h>

#include <filesystem>

namespace ts {

namespace {

// A texture's limits, checked before its pixels are read: 64 MiB of RGBA at most.
constexpr int kMaxTextureSide = 4096;
constexpr uintmax_t kMaxTextureFileBytes = 64u * 1024u * 1024u;

} // namespace

std::string TextureLoader::load(const AssetPaths& assets, const std::string& key, ImageData& out) {
    if (const ImageData* generated = GeneratedTextures::Get().find(key)) {
        out = *generated;
        return {};
    }
    const std::string path = assets.resolve(key);
    if (path.empty())
        return "texture '" + key + "': no such file under assets/";
    int w = 0, h = 0, n = 0;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kMaxTextureFileBytes)
        return "texture '" + key + "': " + path + " is larger than 64 MiB";
    // An unparsable header skips this check; the decode below then fails and supplies the reason.
    if (stbi_info(path.c_str(), &w, &h, &n) && (w > kMaxTextureSide || h > kMaxTextureSide))
        return "texture '" + key + "': " + path + " is " + std::to_string(w) + " x " +
               std::to_string(h) + " pixels; at most " + std::to_string(kMaxTextureSide) +
               " on a side";
    // The 4 forces RGBA, while n still receives the file's own channel count, so the copy must
    // multiply by 4.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels)
        return "texture '" + key + "': cannot read " + path + " (" + stbi_failure_reason() + ")";
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return {};
}

glm::ivec2 TextureLoader::size(const AssetPaths& assets, const std::string& key) {
    if (const ImageData* generated = GeneratedTextures::Get().find(key))
        return {generated->width, generated->height};
    const std::string path = assets.resolve(key);
    int w = 0, h = 0, n = 0;
    // Reads only the header and applies no limits, so a size here does not promise that load
    // succeeds.
    if (path.empty() || !stbi_info(path.c_str(), &w, &h, &n))
        return {0, 0};
    return {w, h};
}

} // namespace ts
