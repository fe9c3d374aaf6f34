/*
 * Holds run-time images by key in one shared table; put() replaces the caller's version with 1 for
 * a new key, or one more than the stored image's.
 */
#include "render/GeneratedTextures.h"

namespace ts {

GeneratedTextures& GeneratedTextures::Get() {
    static GeneratedTextures table;
    return table;
}

void GeneratedTextures::put(const std::string& key, ImageData image) {
    auto it = images_.find(key);
    image.version = it == images_.end() ? 1 : it->second.version + 1;
    images_[key] = std::move(image);
}

const ImageData* GeneratedTextures::find(const std::string& key) const {
    auto it = images_.find(key);
    return it == images_.end() ? nullptr : &it->second;
}

} // namespace ts
