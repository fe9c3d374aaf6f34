/*
 * Builds the ordered list of asset folders, stopping with an error text at the first explicitly
 * given folder that does not exist. The game's own folders follow the given ones and are taken
 * only where present, so they raise an error only when the whole list ends up empty.
 */
#include "app/AssetSearch.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ts {

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as no folder.
    return std::filesystem::is_directory(path, ec);
}

// The game's own folders next to the binary: the installed layout, else the build's list.
std::vector<std::string> OwnRoots(const std::string& binaryDir) {
    if (binaryDir.empty())
        return {};
    const std::string installed = binaryDir + "/../share/tiltstrike";
    if (IsFolder(installed))
        return {std::filesystem::weakly_canonical(installed).string()};
    std::vector<std::string> roots;
    // A missing list file leaves the stream failed, so the loop runs zero times and no roots are
    // found.
    std::ifstream list(binaryDir + "/tiltstrike-assets.txt");
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && IsFolder(line))
            roots.push_back(line);
    return roots;
}

} // namespace

std::string FindAssetRoots(const std::vector<std::string>& optionFolders, const char* variable,
                           const std::string& binaryDir, std::vector<std::string>& out) {
    // On an error, folders accepted before the bad one stay in the list.
    out.clear();
    for (const std::string& folder : optionFolders) {
        if (!IsFolder(folder))
            return "--assets: no folder at '" + folder + "'";
        out.push_back(folder);
    }
    if (variable) {
        std::stringstream folders(variable);
        for (std::string folder; std::getline(folders, folder, ':');) {
            // Stray separators are harmless: "a::b" gives a and b.
            if (folder.empty())
                continue;
            if (!IsFolder(folder))
                return std::string(kAssetsVariable) + ": no folder at '" + folder + "'";
            out.push_back(folder);
        }
    }
    const std::vector<std::string> own = OwnRoots(binaryDir);
    out.insert(out.end(), own.begin(), own.end());
    if (out.empty())
        return "cannot find the game's assets (looked in '" + binaryDir +
               "/../share/tiltstrike'); name their folder with --assets DIR";
    return {};
}

std::string BinaryDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

} // namespace ts
