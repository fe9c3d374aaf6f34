// Every source folder includes only the folders below it (see docs/architecture.md, Layers):
// a header of a folder it may not read fails here with the file and the line.

#include "CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kGameFolders = {"flow",    "player",  "combat",
                                            "enemies", "mission", "autopilot"};
// The arrows of the diagram in docs/architecture.md: the folders each folder includes directly.
const std::map<std::string, std::set<std::string>> kArrows = {
    {"engine", {}},
    {"geometry", {"engine"}},
    {"physics", {"geometry"}},
    {"render", {"physics"}},
    {"services", {"render"}},
    {"audio", {"render"}},
    {"ui", {"render", "services"}},
    {"app", {"ui", "services", "audio"}},
};

// The folders `folder` may include besides its own: all it reaches along the arrows. Game
// folders reach every platform folder but app/, and one another.
std::set<std::string> MayInclude(const std::string& folder) {
    std::set<std::string> reached;
    if (kGameFolders.count(folder)) {
        reached = kGameFolders;
        for (const auto& [platform, arrows] : kArrows)
            if (platform != "app")
                reached.insert(platform);
        return reached;
    }
    std::vector<std::string> open = {folder};
    while (!open.empty()) {
        const std::string next = open.back();
        open.pop_back();
        for (const std::string& below : kArrows.at(next))
            if (reached.insert(below).second)
                open.push_back(below);
    }
    return reached;
}

// The two seams where the core reaches up: a scene owns and steps its physics world, and
// resets the GUI pass before each component's onGUI.
const std::set<std::string> kSeams = {"engine/Scene.cpp -> physics/Physics.h",
                                      "engine/Scene.cpp -> render/Gui.h"};

// "file:line: includes folder/Header.h" for every include of a folder `folder` may not read.
std::vector<std::string> ForbiddenIncludes(const std::string& folder) {
    const fs::path root = fs::path(TS_SOURCE_ROOT) / "src";
    const std::set<std::string> allowed = MayInclude(folder);
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/([^"]+)")re");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string target = m[1].str();
            const std::string header = target + "/" + m[2].str();
            if (target == folder || allowed.count(target) || kSeams.count(file + " -> " + header))
                continue;
            found.push_back(file + ":" + std::to_string(number) + ": includes " + header);
        }
    }
    return found;
}

class IncludeDirections : public testing::TestWithParam<std::string> {};

TEST_P(IncludeDirections, FolderIncludesOnlyFoldersBelowIt) {
    ASSERT_TRUE(fs::is_directory(fs::path(TS_SOURCE_ROOT) / "src" / GetParam()));
    EXPECT_EQ(ForbiddenIncludes(GetParam()), std::vector<std::string>{});
}

std::vector<std::string> AllFolders() {
    std::vector<std::string> folders;
    for (const auto& [platform, arrows] : kArrows)
        folders.push_back(platform);
    folders.insert(folders.end(), kGameFolders.begin(), kGameFolders.end());
    return folders;
}

INSTANTIATE_TEST_SUITE_P(Src, IncludeDirections, testing::ValuesIn(AllFolders()),
                         ts::test::CaseName());

// A folder added under src/ needs its place in the table above.
TEST(IncludeDirectionsTable, NamesEverySourceFolder) {
    std::vector<std::string> unknown;
    for (const auto& entry : fs::directory_iterator(fs::path(TS_SOURCE_ROOT) / "src"))
        if (entry.is_directory() && !kArrows.count(entry.path().filename().string()) &&
            !kGameFolders.count(entry.path().filename().string()))
            unknown.push_back(entry.path().filename().string());
    EXPECT_EQ(unknown, std::vector<std::string>{});
}

} // namespace
