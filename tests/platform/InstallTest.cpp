// The installed game: `cmake --install` into a scratch prefix, the prefix moved elsewhere, and
// the moved copy plays the test range from the main menu headless, reading its assets only from
// its own share/tiltstrike (never the checkout or the build folder).
#include "CoreTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace ts::test {
namespace {

namespace fs = std::filesystem;

TEST(InstalledGame, RunsAMissionFromItsOwnFolders) {
    const std::string scratch = TempDir();
    const std::string command = std::string("'") + TS_CMAKE + "' --install '" + TS_BUILD_ROOT +
                                "' --prefix '" + scratch + "/prefix' > '" + scratch +
                                "/install.log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(scratch + "/install.log");
    // Moved after installing: nothing may point back at where it was put.
    fs::rename(scratch + "/prefix", scratch + "/moved");
    const std::string prefix = scratch + "/moved";
    for (const char* file :
         {"bin/tiltstrike", "share/tiltstrike/scenes/Sea.json", "share/tiltstrike/settings.json",
          "share/tiltstrike/textures/cross.png", "share/tiltstrike/sounds",
          "share/applications/tiltstrike.desktop",
          "share/icons/hicolor/256x256/apps/tiltstrike.png"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    // The tests' and benchmarks' scenes and templates stay out of the game.
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::directory_iterator(prefix + "/share/tiltstrike/" + folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.rfind("test_", 0), 0u) << name;
            EXPECT_NE(name.rfind("bench_", 0), 0u) << name;
        }
    EXPECT_FALSE(fs::exists(prefix + "/bin/tiltstrike-assets.txt"));

    // Mission 1 picked on the main menu, then thrust from 2 s.
    WriteFile(scratch + "/mission1.jsonl",
              R"({"frame": 2, "do": "call", "object": "Canvas", "component": "AllGUI", )"
              R"("operation": "PressedPlayMissionBriefing", "argument": 1})"
              "\n"
              R"({"t": 2.0, "do": "zone_press", "zone": 0})"
              "\n");
    const GameRun run = RunGame({"--headless", "--scene", "main menu", "--seconds", "4", "--input",
                                 scratch + "/mission1.jsonl", "--dump", scratch + "/dump.json"},
                                scratch, prefix + "/bin/tiltstrike");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json dump = Json::parse(ReadFile(scratch + "/dump.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << run.output;
    EXPECT_EQ(dump["scene"], "Sea");
    const Json* player = nullptr;
    for (const Json& o : dump["objects"])
        if (o["path"] == "Player")
            player = &o;
    ASSERT_NE(player, nullptr);
    // Placed at z = -650 on the Sea map; two seconds of thrust from the script move it off.
    const auto position = (*player)["position"].get<std::vector<float>>();
    EXPECT_GT(std::abs(position[2] + 650.0f), 1.0f);
    std::string folders;
    for (const Json& l : dump["log"])
        if (l["text"].get<std::string>().rfind("assets from ", 0) == 0)
            folders = l["text"];
    EXPECT_EQ(folders,
              "assets from " + fs::weakly_canonical(prefix).string() + "/share/tiltstrike");
}

} // namespace
} // namespace ts::test
