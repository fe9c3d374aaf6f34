/*
 * Drives the main menu's music, sound and store buttons through their handlers and checks stored
 * preferences, icons, playback and opened addresses. The two preferences run in opposite
 * directions: "Music" is 0 while the menu music plays and 1 when it is silent, whereas "Sound" is
 * 1 when on and 0 when off. The store test replaces the system opener with a small script that
 * records what it is given.
 */
#include "FlowTestKit.h"

#include "audio/AudioPlayer.h"
#include "services/AppServices.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

using flow_test::FlowWorld;

namespace {
constexpr const char* kIcons = "Canvas/MainMenu/";

// The object must be shown as well as its player running; the player is looked up only once the
// first test has passed.
bool MusicPlays(FlowWorld& w) {
    return w.shown("Menu Music") &&
           w.find("Menu Music")->getComponent<ts::AudioPlayer>()->isPlaying();
}
} // namespace

TEST(soundsystem, MusicButtonsPairedWithSettingMusic) {
    struct Case {
        const char* handler;
        bool switchAfter;
        int stored;
        bool plays;
    };
    // The handler names read the other way round from their effect: musicsystemoff stores 0 and
    // leaves the music playing, while musicsystemonn stores 1 and silences it.
    for (const Case& c :
         {Case{"musicsystemoff", false, 0, true}, Case{"musicsystemonn", true, 1, false}}) {
        FlowWorld w;
        w.load("main menu");
        // The buttons fire both handlers, so the test calls them as a pair in this order before
        // looking at the result.
        w.call("Canvas", "soundsystem", c.handler);
        w.call("Canvas", "AllGUI", "SettingMusic");
        w.frames(1);
        EXPECT_EQ(GlobalEngine::musicSwitch, c.switchAfter) << c.handler;
        EXPECT_EQ(w.pref("Music"), c.stored) << c.handler;
        EXPECT_EQ(MusicPlays(w), c.plays) << c.handler;
        EXPECT_EQ(w.shown(std::string(kIcons) + "MusicOn"), c.plays);
        EXPECT_EQ(w.shown(std::string(kIcons) + "MusicOff"), !c.plays);
        // The next visit stops the menu music exactly when "Music" is 1.
        w.gui().pressedbackMainmenu();
        w.frames(2);
        EXPECT_EQ(MusicPlays(w), c.stored != 1) << c.handler;
    }
}

TEST(soundsystem, SoundButtonsSwitchIconsAndMenuMusic) {
    FlowWorld w;
    // Written before the load, so that the menu starts with its music playing and the first click
    // has something to stop.
    w.engine().prefs().writeInt("Music", 0); // the menu music plays as the scene has it
    w.load("main menu");
    ASSERT_TRUE(MusicPlays(w));
    // The icon shows the current state, so clicking SoundOn turns the sound off and brings up
    // SoundOff in its place.
    w.call(std::string(kIcons) + "SoundOn", "Button", "Click");
    w.frames(1);
    EXPECT_EQ(w.pref("Sound"), 0);
    EXPECT_TRUE(w.shown(std::string(kIcons) + "SoundOff"));
    EXPECT_FALSE(w.shown(std::string(kIcons) + "SoundOn"));
    EXPECT_FALSE(MusicPlays(w));
    w.call(std::string(kIcons) + "SoundOff", "Button", "Click");
    w.frames(1);
    EXPECT_EQ(w.pref("Sound"), 1);
    EXPECT_TRUE(w.shown(std::string(kIcons) + "SoundOn"));
    EXPECT_TRUE(MusicPlays(w));
    EXPECT_FALSE(w.find("Menu Music")->getComponent<ts::AudioPlayer>()->mute);
}

TEST(soundsystem, StoreLinksOpenTheOperatorsAddresses) {
    // The process id in the name keeps test runs going on at the same time from sharing a
    // directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flow-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string opened = (dir / "opened").string();
    const std::string opener = (dir / "opener.sh").string();
    // The script appends its first argument as one line. The stream is a temporary, so the file is
    // written and closed at the end of this statement, before anything runs it.
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    FlowWorld w([](ts::EngineConfig& c) {
        c.settings.set("rateUrl", "https://store.example/tiltstrike");
        c.settings.set("moreUrl", "https://store.example/maker");
    });
    w.load("main menu");
    ts::AppServices::Of(w.engine()).setOpener(opener);
    w.call("Canvas/MainMenu/Rate", "Button", "Click");
    // Openers run as processes of their own: one at a time, so the lines keep their order.
    ts::AppServices::Of(w.engine()).waitForOpeners();
    w.call("Canvas/MainMenu/More", "Button", "Click");
    w.gui().PressedRate(); // the empty address: refused by the opener
    ts::AppServices::Of(w.engine()).waitForOpeners();
    // The openers run side by side, so their lines may land in either order.
    std::ifstream lines(opened);
    // A multiset ignores order but keeps duplicates, so an address opened twice would fail the
    // comparison. An opener run with the empty address would add an empty line and fail it too.
    std::multiset<std::string> addresses;
    for (std::string line; std::getline(lines, line);)
        addresses.insert(line);
    EXPECT_EQ(addresses, (std::multiset<std::string>{"https://store.example/tiltstrike",
                                                     "https://store.example/maker"}));
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Info, "refused: ''"));
    std::filesystem::remove_all(dir);
}
