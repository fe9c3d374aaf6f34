// The UI layer end to end through the built game: input scripts on the main menu and the dump.
#include "engine/FieldCodec.h"
#include "platform/CoreTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the built game headless on the main menu with a script of clicks or keys, then judges the
// run by its JSON dump. Each MenuRun gives the script and the stored level, along with the panels
// and the log line expected at the end. Dump writes the script, starts the game and parses what it
// left; Active and Logged then look up the answers.
struct MenuRun {
    const char* name;
    std::vector<std::string> script;
    const char* maxLevel;
    bool mapsShown;      // Canvas/MapSelect active at the end
    bool desertShown;    // Canvas/MapPanel2 (the Desert missions) active at the end
    const char* logLine; // a line the run must have logged
};

ts::Json Dump(const MenuRun& r, const std::string& home) {
    std::string lines;
    for (const std::string& l : r.script)
        lines += l + "\n";
    ts::test::WriteFile(home + "/input", lines);
    // The scripts act on frames 2 and 4, so a run of 10 frames leaves several more for the last
    // click or key to take effect before the dump.
    const ts::test::GameRun run = ts::test::RunGame(
        {"--headless", "--offline", "--scene", "main menu", "--frames", "10", "--prefs",
         home + "/prefs.db", "--pref", std::string("MaxLevel=") + r.maxLevel, "--input",
         home + "/input", "--dump", home + "/dump.json"},
        home);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Parsing with exceptions off turns a broken dump into a discarded value, which the caller's
    // is_object() check catches.
    return ts::Json::parse(ts::test::ReadFile(home + "/dump.json"), nullptr, false);
}

bool Active(const ts::Json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path)
            return o["activeInHierarchy"].get<bool>();
    // A missing object is a failure in itself. Without this, a mistyped path would pass wherever
    // the panel is expected to be hidden.
    ADD_FAILURE() << "no object " << path;
    return false;
}

bool Logged(const ts::Json& dump, const std::string& fragment) {
    for (const auto& l : dump["log"])
        if (l["text"].get<std::string>().find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(UiRunner, ScriptedClicksAndTheMenuFocusDriveTheMainMenu) {
    // The first two runs share one script and differ only in MaxLevel. At 30 the second click
    // opens the Desert missions; at 1 the lock overlay takes that click, so the map panel stays
    // up. The third clicks Desert without opening its panel first, and nothing may change.
    const MenuRun runs[] = {
        {"clicks",
         {R"({"frame": 2, "do": "click", "object": "Canvas/MainMenu/Play"})",
          R"({"frame": 4, "do": "click", "object": "Canvas/MapSelect/Desert"})"},
         "30",
         false,
         true,
         "scene 'main menu' loaded"},
        {"lock overlay",
         {R"({"frame": 2, "do": "click", "object": "Canvas/MainMenu/Play"})",
          R"({"frame": 4, "do": "click", "object": "Canvas/MapSelect/Desert"})"},
         "1",
         true,
         false,
         "'Canvas/MapSelect/Desert' taken by 'Canvas/MapSelect/Lock1'"},
        {"hidden",
         {R"({"frame": 2, "do": "click", "object": "Canvas/MapSelect/Desert"})"},
         "30",
         false,
         false,
         "scripted click: 'Canvas/MapSelect/Desert' is hidden"},
        // The main menu's first button is Play.
        {"focus",
         {R"({"frame": 2, "do": "key_tap", "key": "Tab"})",
          R"({"frame": 4, "do": "key_tap", "key": "Return"})"},
         "30",
         true,
         false,
         "scene 'main menu' loaded"},
    };
    for (const MenuRun& r : runs) {
        const ts::Json dump = Dump(r, ts::test::TempDir());
        // Stops the whole test, later runs included, since the lookups below need an object to
        // search.
        ASSERT_TRUE(dump.is_object()) << r.name;
        EXPECT_EQ(Active(dump, "Canvas/MapSelect"), r.mapsShown) << r.name;
        EXPECT_EQ(Active(dump, "Canvas/MapPanel2"), r.desertShown) << r.name;
        EXPECT_TRUE(Logged(dump, r.logLine)) << r.name << ": " << r.logLine;
    }
}
