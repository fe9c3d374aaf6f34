// The folders the game reads its assets from: --assets folders first, then the variable's,
// then the game's own data beside the binary (installed) or listed by the build.
#include "CaseName.h"
#include "CoreTestKit.h"

#include "app/AssetSearch.h"

#include <filesystem>

namespace ts::test {
namespace {

namespace fs = std::filesystem;

// A scratch layout: prefix/bin (an installed binary's folder) beside prefix/share/tiltstrike,
// build/ holding a build's folder list, and the folders mods/, extra/ and checkout/.
struct Layout {
    std::string root = TempDir();
    Layout() {
        for (const char* dir : {"prefix/bin", "prefix/share/tiltstrike", "build", "mods", "extra",
                                "checkout", "generated"})
            fs::create_directories(root + "/" + dir);
        WriteFile(root + "/build/tiltstrike-assets.txt",
                  root + "/checkout\n" + root + "/generated\n");
    }
};

struct SearchCase {
    const char* name;
    std::vector<std::string> options; // under the layout's root
    std::string variable;             // with "@" for the layout's root
    const char* binaryDir;            // under the root
    std::vector<std::string> roots;   // expected, under the root
    const char* error;                // part of the error, or "" for none
};
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

const SearchCase kSearches[] = {
    {"Installed", {}, "", "prefix/bin", {"prefix/share/tiltstrike"}, ""},
    {"BuildFolder", {}, "", "build", {"checkout", "generated"}, ""},
    {"OptionsFirstInOrder",
     {"mods", "extra"},
     "",
     "prefix/bin",
     {"mods", "extra", "prefix/share/tiltstrike"},
     ""},
    {"VariableAfterOptions",
     {"mods"},
     "@/extra::@/checkout",
     "build",
     {"mods", "extra", "checkout", "checkout", "generated"},
     ""},
    {"MissingOptionFolder", {"absent"}, "", "build", {}, "--assets: no folder at"},
    {"MissingVariableFolder", {}, "@/absent", "build", {}, "TILTSTRIKE_ASSETS: no folder at"},
    {"NothingBesideTheBinary", {}, "", "mods", {}, "cannot find the game's assets"},
    {"OptionsWithoutOwnData", {"mods"}, "", "extra", {"mods"}, ""},
};

class AssetSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(AssetSearch, FindsTheFoldersInOrder) {
    const SearchCase& c = GetParam();
    const Layout layout;
    std::vector<std::string> options;
    for (const std::string& o : c.options)
        options.push_back(layout.root + "/" + o);
    std::string variable = c.variable;
    for (size_t at = variable.find('@'); at != std::string::npos; at = variable.find('@'))
        variable.replace(at, 1, layout.root);
    std::vector<std::string> roots;
    const std::string error =
        FindAssetRoots(options, c.variable.empty() ? nullptr : variable.c_str(),
                       layout.root + "/" + c.binaryDir, roots);
    if (*c.error) {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    EXPECT_EQ(error, "");
    std::vector<std::string> expected;
    for (const std::string& r : c.roots)
        expected.push_back(fs::weakly_canonical(layout.root + "/" + r).string());
    std::vector<std::string> found;
    for (const std::string& r : roots)
        found.push_back(fs::weakly_canonical(r).string());
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AssetSearch, ::testing::ValuesIn(kSearches), CaseName());

} // namespace
} // namespace ts::test
