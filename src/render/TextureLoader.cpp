#include "render/TextureLoader.h"

#include <stb/stb_image.h>

namespace ts {

std::string TextureLoader::load(const AssetPaths& assets, const std::string& key, ImageData& out) {
    if (const ImageData* generated = GeneratedTextures::Get().find(key)) {
        out = *generated;
        return {};
    }
    const std::string path = assets.resolve(key);
    if (path.empty())
        return "texture '" + key + "': no such file under assets/";
    int w = 0, h = 0, n = 0;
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
    if (path.empty() || !stbi_info(path.c_str(), &w, &h, &n))
        return {0, 0};
    return {w, h};
}

} // namespace ts
