#pragma once
// Textures made at run time rather than read from files (the GUI's font atlas). A GUI quad or
// renderer may name one by its key ("font:dejavu-sans"); the window uploads it like a file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ts {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width x height x 4, rows from the top
    uint32_t version = 0;      // bumped when the pixels change
};

class GeneratedTextures {
public:
    // The process-wide table of generated textures.
    static GeneratedTextures& Get();
    // Adds or replaces a texture under `key`.
    void put(const std::string& key, ImageData image);
    // The texture under `key`, or nullptr.
    const ImageData* find(const std::string& key) const;

private:
    std::map<std::string, ImageData> images_;
};

} // namespace ts
