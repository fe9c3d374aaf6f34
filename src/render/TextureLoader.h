#pragma once
// Texture pixels and sizes by key: an asset path ("textures/cross.png", read with stb_image from
// assets/ or the generated assets) or a key of GeneratedTextures ("font:dejavu-sans").
// Works headless; the renderer uploads what it reads.

#include "engine/Assets.h"
#include "engine/Math.h"
#include "render/GeneratedTextures.h"

#include <string>

namespace ts {

class TextureLoader {
public:
    // Reads the texture under `key` as RGBA rows from the top. Returns an error naming the key
    // and what went wrong, empty on success.
    static std::string load(const AssetPaths& assets, const std::string& key, ImageData& out);
    // Pixel size of the texture under `key`, (0, 0) when it cannot be read.
    static glm::ivec2 size(const AssetPaths& assets, const std::string& key);
};

} // namespace ts
