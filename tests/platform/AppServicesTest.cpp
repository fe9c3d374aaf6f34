// Application services: the address opener, network reachability and the busy indicator.
#include "services/AppServices.h"

#include "AppTestKit.h"
#include "render/Gui.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using app_test::World;

// An opener script that writes its argument count and each argument on a line of `record`.
std::string RecordingOpener(const app_test::ScratchDir& dir, const std::string& record) {
    // The first printf truncates the record and the loop appends to it, so a run given the single
    // argument abc leaves "1\nabc\n". The record's path stands between single quotes in the
    // script, so it must not hold one itself.
    const std::string path =
        dir.write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" + record +
                                   "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record +
                                   "'; done\n");
    // A file written through a stream has no execute permission, and without it the script could
    // not be started by its path.
    chmod(path.c_str(), 0755);
    return path;
}

// A file that cannot be opened gives an empty string, so a record that was not written shows up as
// a failed comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The openable rows show that the scheme's case does not matter and that store schemes count
// beside the web ones. Among the refused, "https:example.org" has a good scheme but lacks the
// slashes, and the last two have a good start but hold a space or a line break.
TEST(AppServices, OpenableAddresses) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://store.example/apps/tiltstrike", true},
        {"http://example.org/", true},
        {"HTTPS://example.org/", true},
        {"market://details?id=com.example.tiltstrike", true},
        {"itms-apps://apps.apple.com/app/id123", true},
        {"", false},
        {"https:", false},
        {"https:example.org", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"example.org", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ts::AppServices::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(AppServices, ShellMetacharactersReachTheOpenerAsOneArgument) {
    World w;
    const std::string record = w.dir().path() + "/argv.txt";
    const std::string canary = w.dir().path() + "/ran";
    ts::AppServices& app = ts::AppServices::Of(w.engine());
    app.setOpener(RecordingOpener(w.dir(), record));
    // A shell would expand ${IFS} to white space, so the address carries working touch commands
    // without a literal space, which IsOpenableUrl refuses. They come after a semicolon, inside $(
    // ) and inside backquotes; if a shell parsed any of them, the canary file would appear.
    const std::string url = "https://example.org/x?a=1;touch${IFS}" + canary + "&b=$(touch${IFS}" +
                            canary + ")|`touch${IFS}" + canary + "`'\"><*";
    ASSERT_TRUE(app.openUrl(url));
    // The record can be read only once the script has finished writing it.
    app.waitForOpeners();
    // The leading 1 is the argument count: the address arrived whole and unsplit.
    EXPECT_EQ(ReadFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(canary));
}

TEST(AppServices, TheOpenerCanBeNamedByTheEnvironment) {
    World w;
    const std::string record = w.dir().path() + "/argv.txt";
    // The variable belongs to the whole process, so it is unset before the expectations, and the
    // result of openUrl is kept in `opened` until then.
    setenv("TILTSTRIKE_URL_OPENER", RecordingOpener(w.dir(), record).c_str(), 1);
    ts::AppServices& app = ts::AppServices::Of(w.engine());
    const bool opened = app.openUrl("market://details?id=com.example.tiltstrike");
    app.waitForOpeners();
    unsetenv("TILTSTRIKE_URL_OPENER");
    EXPECT_TRUE(opened);
    EXPECT_EQ(ReadFile(record), "1\nmarket://details?id=com.example.tiltstrike\n");
}

TEST(AppServices, RefusedAddressesStartNothing) {
    for (const char* url : {"", "javascript:alert(1)", "file:///etc/passwd", "sms:123"}) {
        SCOPED_TRACE(url);
        // Each address gets its own World, hence a new scratch directory and a cleared log;
        // neither the record nor the log line can be left over from the address before.
        World w;
        const std::string record = w.dir().path() + "/argv.txt";
        ts::AppServices& app = ts::AppServices::Of(w.engine());
        app.setOpener(RecordingOpener(w.dir(), record));
        EXPECT_FALSE(app.openUrl(url));
        // Without the wait, an opener started by mistake could write its record after the check
        // below.
        app.waitForOpeners();
        EXPECT_FALSE(std::filesystem::exists(record));
        EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Info, "open address refused"));
    }
}

TEST(AppServices, AMissingOpenerIsAWarning) {
    World w;
    ts::AppServices& app = ts::AppServices::Of(w.engine());
    // The path lies in a newly made scratch directory, so nothing can exist there. The address
    // itself is openable, which leaves the opener as the reason for the false result.
    app.setOpener(w.dir().path() + "/no-such-opener");
    EXPECT_FALSE(app.openUrl("https://example.org/"));
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Warning, "no-such-opener"));
}

TEST(AppServices, OfflineForcesNoNetwork) {
    // The lambda runs while the configuration is made, before the engine is constructed from it.
    World w([](ts::EngineConfig& c) { c.offline = true; });
    ts::AppServices& app = ts::AppServices::Of(w.engine());
    EXPECT_FALSE(app.networkReachable());
    app.forceNetworkReachable(true);
    EXPECT_FALSE(app.networkReachable()); // --offline wins over everything
}

// The spinner's quads: plain ones whose corners all lie near the screen's centre.
int SpinnerQuads(ts::Engine& engine, std::vector<ts::Vec4>* colours = nullptr) {
    const ts::Vec2 centre{engine.screenWidth() * 0.5f, engine.screenHeight() * 0.5f};
    // A tenth of the shorter side: on an 800 by 600 screen, corners must lie less than 60 from the
    // centre.
    const float reach = std::min(engine.screenWidth(), engine.screenHeight()) * 0.1f;
    int n = 0;
    for (const ts::GuiQuad& q : ts::Gui::Of(engine).drawList()) {
        // A textured quad is ruled out from the start, and one corner out of reach is enough to
        // rule out a plain one.
        bool near = q.texture.empty();
        for (const ts::Vec2& c : q.corners)
            near = near && glm::length(c - centre) < reach;
        n += near;
        if (near && colours)
            colours->push_back(q.color);
    }
    return n;
}

TEST(AppServices, TheBusyIndicatorSpinsOverEverythingWhileOn) {
    World w;
    ts::AppServices& app = ts::AppServices::Of(w.engine());
    w.frames(1);
    EXPECT_EQ(SpinnerQuads(w.engine()), 0);
    app.setBusy(true);
    // With scaled time standing still, a change of colours can come only from a clock that ignores
    // the scale.
    w.engine().setTimeScale(0.0f); // it turns on unscaled time
    w.frames(1);
    // The colours are kept in draw order, so the same set of colours shifted by one tick still
    // compares as different.
    std::vector<ts::Vec4> before, after;
    ASSERT_GT(SpinnerQuads(w.engine(), &before), 4);
    w.frames(20);
    SpinnerQuads(w.engine(), &after);
    EXPECT_NE(before, after); // the bright tick has moved on
    app.setBusy(false);
    w.frames(1);
    EXPECT_EQ(SpinnerQuads(w.engine()), 0);
}

} // namespace
