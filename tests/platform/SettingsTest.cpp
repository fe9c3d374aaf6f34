// Operator settings: the shipped defaults, files that override them key by key, and errors.

#include "CoreTestKit.h"

#include "engine/Settings.h"

#include <filesystem>

namespace ts::test {
namespace {

// Checks how settings files are read into a Settings object, which keys are accepted and where the
// user's own file is looked for. Loading returns an empty string on success and an error text
// otherwise, and values from successive loads pile up in the same object. The file tests write
// into a temporary directory and remove it at the end, while the path test changes the process
// environment and puts it back.
TEST(SettingsTest, ShippedDefaultsNameEveryKnownKey) {
    Settings settings;
    const std::string shipped = GameAssets().resolve("settings.json");
    ASSERT_FALSE(shipped.empty());
    ASSERT_EQ(settings.loadFile(shipped), "");
    for (const char* key : {"adProvider", "adAppId", "bannerUnitId", "interstitialUnitId",
                            "updateUrl", "rateUrl", "moreUrl", "renderQuality"})
        EXPECT_TRUE(Settings::IsKnownKey(key)) << key;
    // The count matches the list of keys above, so a new shipped setting means changing both.
    EXPECT_EQ(settings.values().size(), 8u);
    EXPECT_FALSE(Settings::IsKnownKey("apiKey"));
}

TEST(SettingsTest, LaterFilesOverrideKeyByKey) {
    const std::string dir = TempDir();
    WriteFile(dir + "/a.json", R"({"updateUrl": "u1", "rateUrl": "r1"})");
    WriteFile(dir + "/b.json", R"({"rateUrl": "r2"})");
    Settings settings;
    ASSERT_EQ(settings.loadFile(dir + "/a.json"), "");
    ASSERT_EQ(settings.loadFile(dir + "/b.json"), "");
    EXPECT_EQ(settings.get("updateUrl"), "u1");
    EXPECT_EQ(settings.get("rateUrl"), "r2");
    // A known key that neither file sets reads as an empty string.
    EXPECT_EQ(settings.get("moreUrl"), "");
    std::filesystem::remove_all(dir);
}

// A bad file changes nothing and its error names the file, the key and what was expected.
TEST(SettingsTest, BadFilesAreErrorsThatChangeNothing) {
    struct Case {
        const char* text; // nullptr: no file
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "cannot open the settings file"},
        {"{\"rateUrl\": ", "not valid JSON"},
        {"[1, 2]", "expected an object of settings"},
        {R"({"rateUrl": "x", "adKey": "y"})", "/adKey: unknown setting"},
        {R"({"rateUrl": "x", "moreUrl": 3})", "/moreUrl: expected a string"},
    };
    const std::string dir = TempDir();
    for (const Case& c : cases) {
        const std::string path = dir + "/settings.json";
        // Clears the file of the previous case, so that a null text really means a missing file.
        std::filesystem::remove(path);
        if (c.text)
            WriteFile(path, c.text);
        Settings settings;
        // The last two cases pair a valid rateUrl with a bad key; "before" surviving shows that
        // the valid part is not applied either.
        settings.set("rateUrl", "before");
        const std::string error = settings.loadFile(path);
        EXPECT_NE(error.find(path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(settings.get("rateUrl"), "before");
    }
    std::filesystem::remove_all(dir);
}

TEST(SettingsTest, UserFileFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv; afterwards `old`
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(Settings::UserPath(), "/tmp/cfg/tiltstrike/settings.json");
    unsetenv("XDG_CONFIG_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(Settings::UserPath(), std::string(home) + "/.config/tiltstrike/settings.json");
    }
    // If it was not set at the start, the unsetenv above has already restored that state.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

} // namespace
} // namespace ts::test
