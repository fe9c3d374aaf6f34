// The scenes and templates under assets/ (and a few test scenes under tests/fixtures/) are
// written by the python generators in tools/: each generator, run on a copy of tools/, writes
// files equal byte for byte to the committed ones.

#include "CaseName.h"
#include "CoreTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Generators() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TS_SOURCE_ROOT) / "tools"))
        if (entry.path().extension() == ".py" &&
            entry.path().stem().string().rfind("make_", 0) == 0)
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Generator : public testing::TestWithParam<std::string> {};

TEST_P(Generator, ReproducesTheCommittedFiles) {
    const fs::path work = ts::test::TempDir();
    const fs::path source = TS_SOURCE_ROOT;
    fs::copy(source / "tools", work / "tools", fs::copy_options::recursive);
    // The folders the generators write into, as committed (the game's assets and the tests'
    // fixtures); the files are theirs to write.
    for (const char* root : {"assets", "tests/fixtures"})
        for (const auto& entry : fs::recursive_directory_iterator(source / root))
            if (entry.is_directory())
                fs::create_directories(work / fs::relative(entry.path(), source));
    // The map generator reads the designers' map files and places the templates the other
    // generators write: it gets both as committed.
    if (GetParam() == "make_maps")
        for (const char* input : {"assets/maps", "assets/templates"})
            fs::copy(source / input, work / input,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string command = "python3 '" + (work / "tools" / (GetParam() + ".py")).string() +
                                "' > '" + (work / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(work / "log.txt");

    int written = 0;
    for (const char* root : {"assets", "tests/fixtures"})
        for (const auto& entry : fs::recursive_directory_iterator(work / root)) {
            if (!entry.is_regular_file())
                continue;
            ++written;
            const fs::path relative = fs::relative(entry.path(), work);
            const fs::path committed = source / relative;
            ASSERT_TRUE(fs::exists(committed)) << relative << " is not committed";
            EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(committed))
                << relative << " differs from the generator's output: re-run tools/" << GetParam()
                << ".py";
        }
    EXPECT_GT(written, 0) << "the generator wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(Tools, Generator, testing::ValuesIn(Generators()), ts::test::CaseName());

} // namespace
