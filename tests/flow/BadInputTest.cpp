// Every kind of bad input the game meets, one row each: scene and template files, settings, the
// update endpoint, the preference store, the sound device and the display. Each row runs the
// built game (or, for the update check, the game's main menu in this process, so that the
// request surely ends before the check does) and expects one clear message naming the file or
// address and the fault; the game goes on where it can, and the progress stored before the run
// is still there after it.

#include "CaseName.h"
#include "FlowTestKit.h"
#include "LocalServer.h"
#include "engine/Prefs.h"
#include "engine/StateDump.h"
#include "platform/CoreTestKit.h"
#include "services/AppServices.h"
#include "services/Http.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ts::Json;
using ts::test::ReadFile;
using ts::test::WriteFile;

const std::string kFixtures = std::string(TS_TEST_FIXTURES) + "/badinput";

// A scratch folder for one row: the game's data and config homes, and a store holding the
// progress of a player who reached mission 6.
struct Home {
    Home() : path(ts::test::TempDir()) {
        fs::create_directories(path + "/store");
        ts::Prefs seeded(store());
        seeded.writeInt("MaxLevel", 6);
        seeded.writeString("level1Status", "unlock");
    }
    ~Home() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string store() const { return path + "/store/prefs.db"; }
    std::string dump() const { return path + "/dump.json"; }
    std::string write(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(path + "/" + name).parent_path());
        WriteFile(path + "/" + name, text);
        return path + "/" + name;
    }

    std::string path;
};

// What a run left: its exit code, what it printed (or logged) and its state dump (null when
// it wrote none).
struct Outcome {
    int exitCode = -1;
    std::string output;
    Json dump;
};

Outcome Finish(const Home& home, const ts::test::GameRun& run) {
    Outcome out{run.exitCode, run.output, nullptr};
    if (fs::exists(home.dump()))
        out.dump = Json::parse(ReadFile(home.dump()), nullptr, false);
    return out;
}

// The game binary run through `env` with `environment` (NAME=value, or -u NAME) and `args`.
Outcome RunWith(const Home& home, std::vector<std::string> environment,
                const std::vector<std::string>& args) {
    std::vector<std::string> command = std::move(environment);
    command.insert(command.end(), args.begin(), args.end());
    return Finish(home, ts::test::RunGame(command, home.path, "env"));
}

// A headless run of the main menu on the seeded store, offline, with `extra` options.
Outcome Headless(const Home& home, const std::vector<std::string>& extra) {
    std::vector<std::string> args{TS_BINARY,    "--headless", "--offline", "--scene",
                                  "main menu",  "--frames",   "30",        "--prefs",
                                  home.store(), "--dump",     home.dump()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunWith(home, {}, args);
}

// A headless run of a scene of tests/fixtures/badinput (or of `assets`) on the seeded store.
Outcome RunScene(const Home& home, const std::string& scene,
                 const std::string& assets = kFixtures) {
    return Headless(home, {"--assets", assets, "--scene", scene});
}

const std::vector<std::string> kNoDisplay = {"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                             "-u", "SDL_VIDEODRIVER"};

// The main menu in a window under a virtual display, for a few frames.
Outcome Windowed(const Home& home, std::vector<std::string> environment) {
    // Each run looks for a free X display from a number of its own.
    const std::vector<std::string> display{"SDL_VIDEODRIVER=x11",
                                           "LIBGL_ALWAYS_SOFTWARE=1",
                                           "xvfb-run",
                                           "-a",
                                           "-n",
                                           std::to_string(100 + ::getpid() % 5000),
                                           "-s",
                                           "-screen 0 640x480x24"};
    environment.insert(environment.end(), display.begin(), display.end());
    return RunWith(home, environment,
                   {TS_BINARY, "--offline", "--scene", "main menu", "--frames", "6", "--dt",
                    "0.0166667", "--prefs", home.store(), "--dump", home.dump()});
}

// The main menu's update check in this process against `server` (timeouts of a second), its
// log as the output and its state dump once the request has ended.
Outcome UpdateCheck(const Home& home, const std::string& url) {
    flow_test::FlowWorld w([&](ts::EngineConfig& config) {
        config.offline = false;
        config.settings.set("updateUrl", url);
    });
    // The machine may have no network interface up; the endpoint answers on loopback anyway.
    ts::AppServices::Of(w.engine()).forceNetworkReachable(true);
    ts::HttpClient::Of(w.engine()).setTimeouts(0.5f, 1.0f);
    w.load("main menu");
    ts::HttpClient::Of(w.engine()).waitAll();
    w.frames(2);
    Outcome out{0, "", nullptr};
    for (const ts::LogLine& line : ts::Log::Lines())
        out.output += line.text + "\n";
    EXPECT_EQ(ts::WriteStateDump(ts::DumpState(w.engine()), home.dump()), "");
    out.dump = Json::parse(ReadFile(home.dump()), nullptr, false);
    return out;
}

Outcome UpdateAnswer(const Home& home, const std::string& answer,
                     flow_test::LocalServer::Pace pace = flow_test::LocalServer::Pace::AtOnce) {
    flow_test::LocalServer server(answer, pace);
    Outcome out = UpdateCheck(home, server.url());
    EXPECT_EQ(server.requests(), 1);
    return out;
}

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
std::string ClosedPortUrl() {
    std::string url;
    {
        flow_test::LocalServer gone(flow_test::LocalServer::Ok("UPDATE"));
        url = gone.url();
    }
    return url;
}

void ExecOnFile(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// A nested scene deeper than any builder could follow.
std::string DeepScene(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "A", "children": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

const Json* FindObject(const Outcome& run, const std::string& path) {
    if (run.dump.is_object())
        for (const Json& o : run.dump["objects"])
            if (o["path"] == path)
                return &o;
    return nullptr;
}

bool Active(const Outcome& run, const std::string& path) {
    const Json* o = FindObject(run, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

int StoredMaxLevel(const std::string& store) {
    return ts::Prefs(store).readInt("MaxLevel", -1);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct BadInput {
    const char* name;
    // Writes what the row needs under the home and runs the game.
    std::function<Outcome(const Home&)> run;
    // Printed exactly once; "{home}" stands for the row's folder.
    std::string message;
    // 2: the run stopped at once with the message; 0: the game went on.
    int exitCode;
    // The scene the game is in at the end (empty: the run stopped before a dump).
    std::string scene;
    // Further checks of what was stored or shown.
    std::function<void(const Home&, const Outcome&)> check = nullptr;
    // The row puts something else where the player's store was (checked by `check`).
    bool replacesStore = false;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

std::string WithHome(std::string text, const Home& home) {
    for (size_t at; (at = text.find("{home}")) != std::string::npos;)
        text.replace(at, 6, home.path);
    return text;
}

const std::vector<std::string> kToMission4 = {
    R"({"frame": 3, "do": "click", "object": "Canvas/MainMenu/Play"})",
    R"({"frame": 5, "do": "click", "object": "Canvas/MapSelect/Desert"})",
    R"({"frame": 7, "do": "click", "object": "Canvas/MapPanel2/Mission4"})",
};

const BadInput kCases[] = {
    // --- scene and template files ---
    {"scene nested twenty thousand deep",
     [](const Home& h) {
         h.write("assets/scenes/deep.json", DeepScene(20000));
         return RunScene(h, "deep", h.path + "/assets");
     },
     "assets/scenes/deep.json: /objects/0/children/0/children/0", 2, ""},
    {"scene with a component type a megabyte long",
     [](const Home& h) {
         h.write("assets/scenes/long.json",
                 R"({"objects": [{"name": "A", "components": [{"type": ")" +
                     std::string(1000000, 'Q') + "\"}]}]}");
         return RunScene(h, "long", h.path + "/assets");
     },
     "assets/scenes/long.json: /objects/0/components/0/type: unknown component type 'QQQQ", 2, "",
     [](const Home&, const Outcome& run) {
         EXPECT_NE(run.output.find("... (1000000 bytes)"), std::string::npos);
         EXPECT_LT(run.output.size(), 1000u) << "the name is cut in the message";
     }},
    {"template placing itself", [](const Home& h) { return RunScene(h, "badinput_self_placing"); },
     "assets/templates/badinput_self.json: /children/0: template 'badinput_self' "
     "places itself ('badinput_self' places 'badinput_self')",
     2, ""},
    {"templates placing each other",
     [](const Home& h) { return RunScene(h, "badinput_template_cycle"); },
     "assets/templates/badinput_cycle_b.json: /children/0/children/0: template "
     "'badinput_cycle_a' places itself ('badinput_cycle_a' places 'badinput_cycle_b' places "
     "'badinput_cycle_a')",
     2, ""},
    {"unknown field of a component",
     [](const Home& h) { return RunScene(h, "badinput_unknown_field"); },
     "assets/scenes/badinput_unknown_field.json: /objects/0/components/0/degreesPerSecnd: "
     "unknown field 'degreesPerSecnd' of Spin",
     2, ""},
    {"NaN in a position", [](const Home& h) { return RunScene(h, "badinput_nan"); },
     "badinput/scenes/badinput_nan.json: not valid JSON", 2, "",
     [](const Home&, const Outcome& run) {
         EXPECT_NE(run.output.find("at line 1, column 45"), std::string::npos);
     }},
    {"number beyond a double", [](const Home& h) { return RunScene(h, "badinput_infinite"); },
     "badinput/scenes/badinput_infinite.json: not valid JSON", 2, "",
     [](const Home&, const Outcome& run) {
         EXPECT_NE(run.output.find("number overflow parsing '1e999'"), std::string::npos);
     }},
    {"file cut short", [](const Home& h) { return RunScene(h, "badinput_truncated"); },
     "badinput/scenes/badinput_truncated.json: not valid JSON", 2, ""},
    // Chosen from the menu: the player is sent back to it instead of waiting on the loading
    // screen for ever.
    {"mission scene that cannot be built",
     [](const Home& h) {
         std::string lines;
         for (const std::string& l : kToMission4)
             lines += l + "\n";
         return Headless(h, {"--assets", kFixtures + "/broken_map", "--frames", "200", "--input",
                             h.write("input.jsonl", lines)});
     },
     "cannot load scene: assets/scenes/Desert.json: /objects/0/components/0/type: unknown "
     "component type 'NoSuchGround'",
     0, "main menu",
     [](const Home&, const Outcome& run) {
         EXPECT_EQ(Count(run.output, "the scene 'Desert' of mission 4 cannot be loaded; back to "
                                     "the main menu"),
                   1u);
         EXPECT_TRUE(Active(run, "Canvas/MainMenu"));
     }},

    // --- settings ---
    {"setting of the wrong type",
     [](const Home& h) {
         return Headless(h, {"--settings", h.write("s.json", R"({"updateUrl": 5})")});
     },
     "{home}/s.json: /updateUrl: expected a string", 2, ""},
    {"settings that are not an object",
     [](const Home& h) {
         return Headless(h, {"--settings", h.write("s.json", "[1, 2]")});
     },
     "{home}/s.json: expected an object of settings", 2, ""},
    {"unknown setting",
     [](const Home& h) {
         return Headless(h, {"--settings", h.write("s.json", R"({"updateURL": "x"})")});
     },
     "{home}/s.json: /updateURL: unknown setting", 2, ""},
    {"settings file without end",
     [](const Home& h) {
         return Headless(h, {"--settings", "/dev/zero"});
     },
     "/dev/zero: larger than 64 KiB, not a settings file", 2, ""},
    // The player's own file: skipped, and the game starts on the shipped settings.
    {"player settings of the wrong type",
     [](const Home& h) {
         h.write("config/tiltstrike/settings.json", R"({"moreUrl": true, "rateUrl": "mine"})");
         return Headless(h, {});
     },
     "{home}/config/tiltstrike/settings.json: /moreUrl: expected a string; the file is skipped", 0,
     "main menu",
     [](const Home&, const Outcome& run) {
         EXPECT_EQ(run.dump["settings"]["rateUrl"], "") << "nothing of the bad file is used";
         EXPECT_EQ(run.dump["settings"]["adProvider"], "house");
     }},

    // --- the update endpoint: no notice, and the menu goes on ---
    {"update answer that is no HTTP",
     [](const Home& h) { return UpdateAnswer(h, "\x01\x02 garbage\r\n\r\n"); },
     "UpdateSc: the update check at 'http://127.0.0.1:", 0, "main menu"},
    {"update answer over 64 KiB",
     [](const Home& h) {
         return UpdateAnswer(h, flow_test::LocalServer::Ok(std::string(70000, 'U')));
     },
     "failed (the answer is larger than 64 KiB); no update is offered", 0, "main menu"},
    {"update answer a byte at a time",
     [](const Home& h) {
         return UpdateAnswer(h, flow_test::LocalServer::Ok("UPDATE") + std::string(100, ' '),
                             flow_test::LocalServer::Pace::ByteByByte);
     },
     "/launch' failed (Operation timed out", 0, "main menu"},
    {"update endpoint that never answers",
     [](const Home& h) {
         return UpdateAnswer(h, flow_test::LocalServer::Ok("UPDATE"),
                             flow_test::LocalServer::Pace::Never);
     },
     "/launch' failed (Operation timed out", 0, "main menu"},
    {"update endpoint not listening", [](const Home& h) { return UpdateCheck(h, ClosedPortUrl()); },
     "/launch' failed (", 0, "main menu"},
    {"update answer of another page",
     [](const Home& h) { return UpdateAnswer(h, flow_test::LocalServer::Ok("<html>404</html>")); },
     "", 0, "main menu",
     [](const Home&, const Outcome& run) {
         EXPECT_EQ(run.output.find("update check"), std::string::npos) << "a valid answer";
     }},
    // The whole game against a silent endpoint: the run ends on time and says nothing.
    {"update endpoint silent for the whole run",
     [](const Home& h) {
         flow_test::LocalServer server(flow_test::LocalServer::Ok("UPDATE"),
                                       flow_test::LocalServer::Pace::Never);
         const std::string settings =
             h.write("s.json", R"({"updateUrl": ")" + server.url() + "\"}");
         return RunWith(h, {},
                        {TS_BINARY, "--headless", "--scene", "main menu", "--frames", "30",
                         "--settings", settings, "--prefs", h.store(), "--dump", h.dump()});
     },
     "", 0, "main menu"},

    // --- the preference store ---
    {"store folder that is a file",
     [](const Home& h) {
         h.write("blocker", "a file where a folder should be");
         return Headless(h, {"--prefs", h.path + "/blocker/prefs.db", "--pref", "MaxLevel=9"});
     },
     "preference store '{home}/blocker/prefs.db' cannot be used (", 0, "main menu",
     [](const Home& h, const Outcome& run) {
         EXPECT_NE(run.output.find("nothing is written there, using memory only"),
                   std::string::npos);
         EXPECT_EQ(run.dump["prefs"]["MaxLevel"], 9) << "the session keeps its values";
         EXPECT_EQ(ReadFile(h.path + "/blocker"), "a file where a folder should be");
     }},
    {"store folder under proc",
     [](const Home& h) {
         return Headless(h, {"--prefs", "/proc/self/tiltstrike/prefs.db", "--pref", "MaxLevel=9"});
     },
     "preference store '/proc/self/tiltstrike/prefs.db' cannot be used (", 0, "main menu",
     [](const Home&, const Outcome& run) { EXPECT_EQ(run.dump["prefs"]["MaxLevel"], 9); }},
    // Tests run as root, so no file mode keeps the store from being written: its rollback
    // journal is a link into /proc, where nothing can be created.
    {"read-only store",
     [](const Home& h) {
         fs::create_symlink("/proc/self/no-such-folder/prefs.db-journal", h.store() + "-journal");
         return Headless(h, {"--pref", "MaxLevel=9"});
     },
     "preference store '{home}/store/prefs.db': cannot write 'MaxLevel' (", 0, "main menu",
     [](const Home& h, const Outcome& run) {
         EXPECT_EQ(run.dump["prefs"]["MaxLevel"], 6) << "the store still holds what it held";
         fs::remove(h.store() + "-journal");
     }},
    // A store that cannot even be read (its rollback journal is a folder) may still hold the
    // player's progress: it is never moved aside.
    {"store that cannot be read",
     [](const Home& h) {
         fs::create_directories(h.store() + "-journal");
         return Headless(h, {"--pref", "MaxLevel=9"});
     },
     "preference store '{home}/store/prefs.db' cannot be used (disk I/O error)", 0, "main menu",
     [](const Home& h, const Outcome& run) {
         EXPECT_EQ(run.dump["prefs"]["MaxLevel"], 9) << "the session keeps its values";
         fs::remove(h.store() + "-journal");
         EXPECT_EQ(std::distance(fs::directory_iterator(h.path + "/store"), {}), 1)
             << "nothing moved aside";
     }},
    {"store path naming a folder",
     [](const Home& h) {
         h.write("saves/keep.txt", "someone's file");
         return Headless(h, {"--prefs", h.path + "/saves"});
     },
     "preference store '{home}/saves' cannot be used (", 0, "main menu",
     [](const Home& h, const Outcome&) {
         EXPECT_EQ(ReadFile(h.path + "/saves/keep.txt"), "someone's file");
         for (const auto& entry : fs::directory_iterator(h.path))
             EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos)
                 << "the folder is never moved aside";
     }},
    {"damaged store",
     [](const Home& h) {
         WriteFile(h.store(), "MaxLevel=30 and some scribble");
         return Headless(h, {});
     },
     "preference store '{home}/store/prefs.db' was moved aside to '{home}/store/prefs.db.broken-",
     0, "main menu",
     [](const Home& h, const Outcome&) {
         std::vector<std::string> aside;
         for (const auto& entry : fs::directory_iterator(h.path + "/store"))
             if (entry.path().filename().string().find(".broken-") != std::string::npos)
                 aside.push_back(ReadFile(entry.path().string()));
         EXPECT_EQ(aside, std::vector<std::string>{"MaxLevel=30 and some scribble"});
     },
     true},
    {"store path naming another program's database",
     [](const Home& h) {
         const std::string other = h.path + "/photos.db";
         ExecOnFile(other, "CREATE TABLE photos (id INTEGER, data BLOB);");
         h.write("photos.before", ReadFile(other));
         return Headless(h, {"--prefs", other, "--pref", "MaxLevel=9"});
     },
     "preference store '{home}/photos.db' is a database of another program", 0, "main menu",
     [](const Home& h, const Outcome&) {
         EXPECT_EQ(ReadFile(h.path + "/photos.db"), ReadFile(h.path + "/photos.before"));
     }},

    // --- the sound device and the display ---
    {"no sound device",
     [](const Home& h) { return Windowed(h, {"ALSOFT_DRIVERS=no-such-driver"}); },
     "audio: no sound device could be opened; playing silently", 0, "main menu",
     [](const Home&, const Outcome& run) {
         EXPECT_EQ(run.dump["frames"], 6) << "the game runs on, silent";
         EXPECT_EQ(Count(run.output, "audio:"), 1u) << run.output;
     }},
    {"no display for the window",
     [](const Home& h) {
         return RunWith(h, kNoDisplay,
                        {TS_BINARY, "--scene", "main menu", "--frames", "3", "--prefs", h.store()});
     },
     "tiltstrike: cannot open the window: ", 2, ""},
    {"a display that cannot be opened",
     [](const Home& h) {
         return RunWith(h, {"-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "DISPLAY=:9876"},
                        {TS_BINARY, "--scene", "main menu", "--frames", "3", "--prefs", h.store()});
     },
     "tiltstrike: cannot open the window: the display DISPLAY=:9876 could not be opened", 2, ""},
    // make run without a display: the autopilot plays mission 1 headless on a store of its own.
    {"no display for make run",
     [](const Home& h) {
         std::vector<std::string> args{
             TS_SOURCE_ROOT "/scripts/run-game", TS_BINARY, "--frames", "30", "--dump", h.dump()};
         fs::create_directories(h.path + "/data/tiltstrike");
         fs::copy_file(h.store(), h.path + "/data/tiltstrike/prefs.db");
         return RunWith(h, kNoDisplay, args);
     },
     "tiltstrike: no display found (DISPLAY and WAYLAND_DISPLAY are unset); playing mission 1 "
     "headless with the autopilot instead",
     0, "Sea",
     [](const Home& h, const Outcome& run) {
         EXPECT_EQ(run.dump["frames"], 30);
         EXPECT_EQ(StoredMaxLevel(h.path + "/data/tiltstrike/prefs.db"), 6);
     }},
};

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, GiveOneClearMessageAndLoseNothingStored) {
    const BadInput& c = GetParam();
    if (std::string(c.name).rfind("no sound", 0) == 0 && ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    const Home home;
    const Outcome run = c.run(home);
    SCOPED_TRACE(run.output.substr(0, 2000));
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (!c.message.empty()) {
        EXPECT_EQ(Count(run.output, WithHome(c.message, home)), 1u) << WithHome(c.message, home);
    }
    if (c.exitCode == 2) {
        EXPECT_NE(run.output.find("tiltstrike: "), std::string::npos);
    }
    if (c.scene.empty()) {
        EXPECT_TRUE(run.dump.is_null()) << "a run that stops writes no dump";
    } else {
        ASSERT_TRUE(run.dump.is_object()) << "no dump";
        EXPECT_EQ(run.dump["scene"], c.scene);
        EXPECT_FALSE(Active(run, "Canvas/UpdatePanel")) << "no update notice";
    }
    if (c.check)
        c.check(home, run);
    if (!c.replacesStore) {
        EXPECT_EQ(StoredMaxLevel(home.store()), 6) << "the progress stored before the run";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadInputs, testing::ValuesIn(kCases), ts::test::CaseName());

} // namespace
