#pragma once
// Where the game finds its assets, in search order: every --assets folder as given, the folders
// of the TILTSTRIKE_ASSETS variable (separated by ':'), then the game's own data. An installed
// game keeps that in share/tiltstrike beside the bin/ folder of its binary; a binary run from
// its build folder reads its folders (the checkout's assets/ and the generated art and sound)
// from tiltstrike-assets.txt, one a line, which the build writes next to it and which is never
// installed.

#include <string>
#include <vector>

namespace ts {

// The name of the variable of extra asset folders.
inline constexpr const char* kAssetsVariable = "TILTSTRIKE_ASSETS";

// The folders in search order, or an error naming a given folder that does not exist or, when
// none is found at all, where the game's own data was looked for.
std::string FindAssetRoots(const std::vector<std::string>& optionFolders, const char* variable,
                           const std::string& binaryDir, std::vector<std::string>& out);

// The folder of the running binary (empty when the system does not say).
std::string BinaryDir();

} // namespace ts
