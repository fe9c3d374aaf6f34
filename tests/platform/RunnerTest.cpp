// The headless runner: its options, input scripts and the state dump, in process and through
// the built game binary.

#include "CoreTestKit.h"

#include "app/Runner.h"

#include <filesystem>

namespace ts::test {
namespace {

namespace fs = std::filesystem;

// Calls the parser the way main would, with the program's name in front, and returns its error,
// empty on success. The pointers in argv refer to the strings of args, which is a copy, so they
// stay valid for the whole call and the caller's strings can't change.
std::string ParseError(std::vector<std::string> args, RunOptions& o) {
    std::vector<char*> argv{const_cast<char*>("tiltstrike")};
    for (std::string& a : args)
        argv.push_back(a.data());
    return ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(RunnerTest, OptionsAreReadWithTheirValues) {
    RunOptions o;
    // --pref may be repeated, and its value may be empty though its key may not. The scene name
    // holds a space, which is fine because each element is one argument already.
    ASSERT_EQ(ParseError({"--headless",
                          "--scene",
                          "Sea 1",
                          "--frames",
                          "12",
                          "--seconds",
                          "2.5",
                          "--dt",
                          "0.02",
                          "--seed",
                          "99",
                          "--prefs",
                          "/tmp/p.db",
                          "--pref",
                          "MaxLevel=7",
                          "--pref",
                          "level1Status=unlock",
                          "--pref",
                          "empty=",
                          "--settings",
                          "s.json",
                          "--input",
                          "in.jsonl",
                          "--dump",
                          "out.json",
                          "--size",
                          "800x480",
                          "--safe-area",
                          "90,0,12,30",
                          "--debug"},
                         o),
              "");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 480);
    // The four numbers are left, top, right and bottom, in that order.
    EXPECT_EQ(o.safeInsets, (ScreenInsets{90, 0, 12, 30}));
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.debug);
    EXPECT_EQ(o.scene, "Sea 1");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.prefsPath, "/tmp/p.db");
    // The pairs keep the order of the command line and their values are still text here. MaxLevel
    // is "7", not 7; whole numbers come out as numbers once they have gone through the store, as
    // the dumps further down show.
    EXPECT_EQ(o.prefs, (std::vector<std::pair<std::string, std::string>>{
                           {"MaxLevel", "7"}, {"level1Status", "unlock"}, {"empty", ""}}));
    EXPECT_EQ(o.settingsPath, "s.json");
    EXPECT_EQ(o.inputPath, "in.jsonl");
    EXPECT_EQ(o.dumpPath, "out.json");
    // Untouched options show the defaults. Having no insets at all differs from four zeros, so the
    // optional has to stay empty.
    RunOptions defaults;
    EXPECT_EQ(defaults.scene, "main menu");
    EXPECT_FLOAT_EQ(defaults.dt, 1.0f / 60);
    EXPECT_FALSE(defaults.debug);
    EXPECT_FALSE(defaults.safeInsets.has_value()) << "the platform's safe area";
}

TEST(RunnerTest, BadOptionsAreRefusedWithWhatWasExpected) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Each error is a fragment that the message must contain. "12x" shows that the whole text has
    // to be a number, and "inf" that it has to be finite. The limit on --seconds is on frames, not
    // time: 1000000 s at 0.0001 s a frame would be 10000000000 frames, over 2147483647. The option
    // of 100000 letters and two dashes is reported by its length, 100002 bytes, instead of in
    // full.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--frames", "12x"}, "--frames needs a whole number"},
        {{"--seconds", "soon"}, "--seconds needs a number"},
        {{"--seconds", "inf"}, "--seconds needs a number"},
        {{"--dt", "0"}, "--dt needs a frame delta"},
        {{"--dt", "0.5"}, "at most 1/3"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--pref", "novalue"}, "--pref needs KEY=VALUE"},
        {{"--pref", "=3"}, "--pref needs KEY=VALUE"},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x480"}, "--size needs WIDTHxHEIGHT"},
        {{"--safe-area", "10,0,0"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "10,0,0,0,5"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "-1,0,0,0"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        // Numbers that would overflow or vanish: refused, never a run without end.
        {{"--frames", "99999999999"}, "--frames needs a whole number from 0 to 2147483647"},
        {{"--seconds", "1e300"}, "--seconds needs a run of at most 2147483647 frames"},
        {{"--seconds", "1e30", "--dt", "0.3"}, "--seconds needs a run of at most"},
        {{"--dt", "0.0001", "--seconds", "1000000"}, "--seconds needs a run of at most"},
        {{"--dt", "1e-300"}, "--dt needs a frame delta in seconds, at least 0.0001"},
        {{"--pref", "MaxLevel=99999999999"}, "--pref MaxLevel=99999999999: whole numbers run"},
        {{"--pref", "MaxLevel=-2147483649"}, "whole numbers run from -2147483648 to 2147483647"},
        {{"--" + std::string(100000, 'x')}, "... (100002 bytes)"},
        // A run that draws no frame has no picture to write.
        {{"--frames", "0", "--screenshot", "x.png"}, "--screenshot needs a run of at least one"},
        {{"--seconds", "0", "--screenshot", "x.png"}, "--screenshot needs a run of at least one"},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so a value read for an earlier one can't cause or hide an
        // error.
        RunOptions o;
        const std::string error = ParseError(c.args, o);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
    }
}

TEST(RunnerTest, InputScriptErrorsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each row is one bad line and the start of its message, from the line number on. The rows
    // cover lines that aren't JSON, missing or negative times, unknown actions, missing fields and
    // values of the wrong type or range. Frame numbers count from 1, so frame 0 is refused. Zone
    // 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {"not json", ":2: expected one JSON object per line"},
        {R"({"do": "tilt", "g": [0, 0, -1]})", ":2: expected \"t\" (seconds) or \"frame\""},
        {R"({"t": -1, "do": "tilt", "g": [0, 0, -1]})", ":2: \"t\" must be a number of seconds"},
        {R"({"frame": 0, "do": "key_tap", "key": "Escape"})",
         ":2: \"frame\" must be a whole number"},
        {R"({"t": 1})", ":2: expected \"do\""},
        {R"({"t": 1, "do": "jump"})", ":2: unknown action 'jump'"},
        {R"({"t": 1, "do": "key_down"})", ":2: expected \"key\""},
        {R"({"t": 1, "do": "tilt", "g": [0, "x", 1]})", ":2: expected \"g\": [x, y, z]"},
        {R"({"t": 1, "do": "zone_press", "zone": "gun"})", ":2: expected \"zone\""},
        {R"({"t": 1, "do": "click"})", ":2: expected \"object\""},
        {R"({"t": 1, "do": "call", "object": "Canvas", "operation": "Go"})",
         ":2: expected \"component\""},
        {R"({"t": 1, "do": "call", "object": "C", "component": "X", "operation": "Go", "argument": [1]})",
         ":2: \"argument\" must be"},
        {R"({"t": 1, "do": "message", "object": "Mission 1/Truck 3"})", ":2: expected \"message\""},
        {R"({"t": 1, "do": "message", "message": "SetDamage"})", ":2: expected \"object\""},
        {R"({"t": 1, "do": "message", "object": "T", "message": "SetDamage", "argument": {}})",
         ":2: \"argument\" must be"},
        // Out of range: refused, never wrapped or turned into infinity.
        {R"({"t": 1, "do": "call", "object": "C", "component": "X", "operation": "Go", "argument": 4294967297})",
         ":2: \"argument\" must be"},
        {R"({"t": 1, "do": "call", "object": "C", "component": "X", "operation": "Go", "argument": 1e300})",
         ":2: \"argument\" must be"},
        {R"({"t": 1, "do": "zone_press", "zone": 2147483648})",
         ":2: expected \"zone\": a zone index"},
        {R"({"t": 1, "do": "zone_press", "zone": -1})", ":2: expected \"zone\": a zone index"},
        {R"({"t": 1, "do": "tilt", "g": [0, 1e300, -1]})", ":2: expected \"g\": [x, y, z]"},
        {R"({"frame": 9223372036854775808, "do": "key_tap", "key": "Escape"})",
         ":2: \"frame\" must be a whole number"},
    };
    // The directory serves twice: it holds the script, and further down it is itself passed as a
    // script to get the error for directories.
    const std::string dir = TempDir();
    const std::string path = dir + "/script.jsonl";
    // A value nested a hundred thousand deep is refused before anything copies it.
    const std::string deep = R"({"t": 1, "do": "key_tap", "key": "x", "pad": )" +
                             std::string(100000, '[') + std::string(100000, ']') + "}";
    // The rows hold plain pointers, so deep has to outlive this vector; it is declared before it
    // and isn't changed afterwards.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({deep.c_str(), ":2: /pad/0/0/0/0"});
    for (const Case& c : all) {
        WriteFile(path, std::string("{\"t\": 0, \"do\": \"key_tap\", \"key\": \"Escape\"}\n") +
                            c.line + "\n");
        std::vector<InputEvent> events;
        const std::string error = ReadInputScript(path, events);
        // The path and the line number must stand together, as in "script.jsonl:2: expected ...".
        // The printed texts are cut short because one row is over 200000 characters long.
        EXPECT_NE(error.find(path + c.error), std::string::npos)
            << std::string(c.line).substr(0, 80) << ": " << error.substr(0, 300);
    }
    std::vector<InputEvent> events;
    // These two fail on the file as a whole, so the message for the directory has no line number
    // after the path.
    EXPECT_NE(ReadInputScript(dir, events).find(dir + ": is a directory"), std::string::npos);
    EXPECT_NE(ReadInputScript(dir + "/none.jsonl", events).find("cannot open"), std::string::npos);
    // A file with no line ends is refused at its first MiB, not read for ever.
    EXPECT_NE(ReadInputScript("/dev/zero", events).find("/dev/zero:1: a line longer than 1 MiB"),
              std::string::npos);
    WriteFile(path, "\n{\"frame\": 3, \"do\": \"tilt\", \"g\": [0.5, 0, -1]}\n   \n");
    ASSERT_EQ(ReadInputScript(path, events), "");
    // The same vector went through three failing reads before this, and none of them may have left
    // an event in it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].line, 2);
    fs::remove_all(dir);
}

class RunnerInputTest : public CoreTest {
protected:
    void apply(const std::string& line) {
        InputEvent e;
        e.data = Json::parse(line);
        e.action = e.data["do"].get<std::string>();
        e.line = 7;
        ApplyInputEvent(*engine, e);
    }
};

TEST_F(RunnerInputTest, EachActionReachesInputOrTheNamedOperation) {
    // The probe labelled C records the operations that reach it. The child Play has no components
    // and is there just to be clicked.
    buildOne(R"({"name": "Canvas", "components": [{"type": "CoreProbe", "label": "C"}],
                 "children": [{"name": "Play"}]})");
    Input& input = engine->input();
    apply(R"({"do": "key_down", "key": "Space"})");
    EXPECT_TRUE(input.keyHeld("Space"));
    EXPECT_TRUE(input.keyPressedThisFrame("Space"));
    apply(R"({"do": "key_up", "key": "Space"})");
    EXPECT_FALSE(input.keyHeld("Space"));
    // Letting go of Space must not count as the back key.
    EXPECT_FALSE(input.backKeyReleased());
    // A tap is a press and a release in one event, so the release shows at once, with no key_up
    // line.
    apply(R"({"do": "key_tap", "key": "Escape"})");
    EXPECT_TRUE(input.backKeyReleased());
    // Starts the next frame by hand, which is what ends the effect of the tap.
    input.beginFrame();
    EXPECT_FALSE(input.backKeyReleased()) << "the back key counts for one frame";
    apply(R"({"do": "tilt", "g": [0.25, -0.5, -0.75]})");
    // An exact comparison works because quarters and halves have no rounding error as floats.
    EXPECT_EQ(input.acceleration(), Vec3(0.25f, -0.5f, -0.75f));
    apply(R"({"do": "zone_press", "zone": 2})");
    EXPECT_TRUE(input.scriptedZoneHeld(2));
    // Zones are held independently: pressing zone 2 leaves zone 1 alone.
    EXPECT_FALSE(input.scriptedZoneHeld(1));
    apply(R"({"do": "zone_release", "zone": 2})");
    EXPECT_FALSE(input.scriptedZoneHeld(2));
    apply(R"({"do": "click", "object": "Canvas/Play"})");
    // The click arrives as the object's path. No frame runs in between, so it is still waiting in
    // the input when it is taken here.
    EXPECT_EQ(input.takeClicks(), std::vector<std::string>{"Canvas/Play"});

    struct Call {
        const char* line;
        const char* traced; // nullptr: nothing runs
        const char* logged; // fragment of a warning or error, nullptr: none
    };
    // Each row expects either a trace or a logged fragment, not both. An integer is accepted where
    // an operation takes a number (3 arrives as 3.000000), but text isn't accepted for an integer.
    // The failures tell an unknown operation, a missing component and a missing object apart.
    const Call calls[] = {
        {R"({"do": "call", "object": "Canvas", "component": "CoreProbe", "operation": "Flip", "argument": true})",
         "Flip on", nullptr},
        {R"({"do": "call", "object": "Canvas", "component": "CoreProbe", "operation": "Scale", "argument": 3})",
         "Scale 3.000000", nullptr},
        {R"({"do": "call", "object": "Canvas", "component": "CoreProbe", "operation": "Ping"})",
         "Ping", nullptr},
        {R"({"do": "call", "object": "Canvas", "component": "CoreProbe", "operation": "SetDamage", "argument": "x"})",
         nullptr, "input script line 7: CoreProbe.SetDamage needs an integer, got x"},
        {R"({"do": "call", "object": "Canvas", "component": "CoreProbe", "operation": "Explode"})",
         nullptr, "CoreProbe has no operation 'Explode'"},
        {R"({"do": "call", "object": "Canvas", "component": "Spin", "operation": "Ping"})", nullptr,
         "object 'Canvas' has no component Spin"},
        {R"({"do": "call", "object": "Nobody", "component": "CoreProbe", "operation": "Ping"})",
         nullptr, "input script line 7: no object 'Nobody'"},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.line);
        // Both records outlive a row, so they are emptied first; what is compared below then comes
        // from this line alone.
        Trace().clear();
        Log::Clear();
        apply(c.line);
        // An empty vector is expected where nothing may run, so a refused call that still reached
        // the probe would fail here.
        EXPECT_EQ(TraceOf("C"),
                  c.traced ? std::vector<std::string>{c.traced} : std::vector<std::string>{});
        if (c.logged) {
            // Stops the test before the first line is read below, which would be out of range with
            // an empty log. It also demands that a mistake is logged once, not several times.
            ASSERT_EQ(Log::Lines().size(), 1u);
        }
        if (c.logged)
            EXPECT_NE(Log::Lines()[0].text.find(c.logged), std::string::npos)
                << Log::Lines()[0].text;
        else
            EXPECT_TRUE(Log::Lines().empty());
    }
}

TEST_F(RunnerInputTest, AMessageReachesEveryComponentThatAnswersIt) {
    // A Spin sits between the two probes. It doesn't answer these messages, and it must neither
    // stop them on their way to B nor cause a warning of its own.
    buildOne(R"({"name": "Mission 1", "children": [{"name": "Truck 3", "components": [
                 {"type": "CoreProbe", "label": "A"}, {"type": "Spin"},
                 {"type": "CoreProbe", "label": "B"}]}]})");
    struct Case {
        const char* line;
        const char* traced; // by both probes; nullptr: nothing runs
        const char* logged; // fragment of the one warning or error, nullptr: none
    };
    // Unlike a call, a message names no component. Flip works as a call on the same kind of
    // component but has no receiver as a message, so the two don't share one set of names. "Truck
    // 3" without its parent is found as well. With a wrong argument neither probe runs, and one
    // line is logged for the object, not one for each probe.
    const Case cases[] = {
        {R"({"do": "message", "object": "Mission 1/Truck 3", "message": "SetDamage", "argument": 25})",
         "SetDamage 25", nullptr},
        {R"({"do": "message", "object": "Truck 3", "message": "Ping"})", "Ping", nullptr},
        {R"({"do": "message", "object": "Mission 1/Truck 3", "message": "SetDamage", "argument": "x"})",
         nullptr,
         "input script line 7: message 'SetDamage' to 'Mission 1/Truck 3' needs an integer, got x"},
        {R"({"do": "message", "object": "Mission 1/Truck 3", "message": "Flip"})", nullptr,
         "input script line 7: message 'Flip' has no receiver on object 'Mission 1/Truck 3'"},
        {R"({"do": "message", "object": "Mission 1/Truck 9", "message": "Ping"})", nullptr,
         "input script line 7: no object 'Mission 1/Truck 9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Trace().clear();
        Log::Clear();
        apply(c.line);
        // One expectation for both probes: either each of them runs the message once or neither
        // does.
        const std::vector<std::string> expected =
            c.traced ? std::vector<std::string>{c.traced} : std::vector<std::string>{};
        EXPECT_EQ(TraceOf("A"), expected);
        EXPECT_EQ(TraceOf("B"), expected);
        if (!c.logged) {
            // A message that worked must leave the log empty; there is no line to look at, so the
            // row ends here.
            EXPECT_TRUE(Log::Lines().empty());
            continue;
        }
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].text.find(c.logged), std::string::npos) << Log::Lines()[0].text;
    }
}

// --- through the game binary ---

class RunnerBinaryTest : public ::testing::Test {
protected:
    // Each test gets a directory of its own. It is also passed to RunGame, and the game's config
    // and data folders are found under it, so stores and settings of one test don't reach another.
    void SetUp() override { home = TempDir(); }
    // Runs after a failed assertion too, so the files don't pile up.
    void TearDown() override { fs::remove_all(home); }
    // Runs the spin scene headless with `extra` options and returns the dump.
    Json runSpin(std::vector<std::string> extra, int expectedExit = 0) {
        std::vector<std::string> args{"--headless",     "--assets", CoreFixtures(),     "--scene",
                                      "test_core_spin", "--dump",   home + "/dump.json"};
        // The extra options come last, after the fixed ones for assets, scene and dump.
        args.insert(args.end(), extra.begin(), extra.end());
        const GameRun run = RunGame(args, home);
        EXPECT_EQ(run.exitCode, expectedExit) << run.output;
        // Parses without exceptions: text that isn't JSON gives a discarded value, which the next
        // check reports together with the game's output.
        const Json dump = Json::parse(ReadFile(home + "/dump.json"), nullptr, false);
        EXPECT_FALSE(dump.is_discarded()) << run.output;
        return dump;
    }
    // The result points into dump, so the caller has to keep dump in a variable for as long as it
    // uses the pointer. Without an object of that path the result is nullptr.
    static const Json* object(const Json& dump, const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path)
                return &o;
        return nullptr;
    }
    // The rotor's turn about y in degrees. -1 means that there is no rotor; it matches no heading
    // the tests expect, as those run from 0 to 135.
    static float heading(const Json& dump) {
        const Json* rotor = object(dump, "Rotor");
        return rotor ? (*rotor)["euler"][1].get<float>() : -1.0f;
    }
    // Writes the script and returns its path, ready to go after --input. The file name is fixed,
    // so a second call in the same test replaces the first script.
    std::string script(const std::string& lines) {
        WriteFile(home + "/input.jsonl", lines);
        return home + "/input.jsonl";
    }
    std::string home;
};

TEST_F(RunnerBinaryTest, DumpHoldsSceneClockObjectsComponentsRecordsPrefsAndLog) {
    // Thirty frames at the default 1/60 s make half a second, and at 60 degrees a second the rotor
    // turns by 30 degrees. The time and the angles below follow from this.
    const Json dump = runSpin({"--frames", "30", "--seed", "5", "--pref", "MaxLevel=4"});
    EXPECT_EQ(dump["scene"], "test_core_spin");
    EXPECT_EQ(dump["frames"], 30);
    EXPECT_NEAR(dump["time"].get<double>(), 0.5, kTight);
    EXPECT_EQ(dump["seed"], 5);
    EXPECT_TRUE(dump["records"].is_object());
    // Compares the whole object, so a preference that nobody asked for would fail too. MaxLevel
    // has to be the number 4, not the text "4".
    EXPECT_EQ(dump["prefs"], Json::parse(R"({"MaxLevel": 4})"));
    ASSERT_TRUE(dump["log"].is_array());
    bool loaded = false;
    // Other lines may stand in the log as well, so the expected one is searched for instead of
    // being read at a fixed place.
    for (const Json& l : dump["log"])
        loaded |= l["level"] == "info" && l["text"] == "scene 'test_core_spin' loaded";
    EXPECT_TRUE(loaded);
    const Json* rotor = object(dump, "Rotor");
    ASSERT_NE(rotor, nullptr);
    EXPECT_EQ((*rotor)["name"], "Rotor");
    EXPECT_EQ((*rotor)["tag"], "Untagged");
    EXPECT_EQ((*rotor)["layer"], "Default");
    EXPECT_EQ((*rotor)["active"], true);
    EXPECT_EQ((*rotor)["position"], Json::parse("[0, 10, 0]"));
    EXPECT_NEAR((*rotor)["euler"][1].get<float>(), 30.0f, kNear);
    // Has to hold before the first component is read below.
    ASSERT_EQ((*rotor)["components"].size(), 1u);
    const Json& spin = (*rotor)["components"][0];
    EXPECT_EQ(spin["type"], "Spin");
    EXPECT_EQ(spin["enabled"], true);
    EXPECT_EQ(spin["degreesPerSecond"], Json::parse("[0, 60, 0]"));
    EXPECT_EQ(spin["speedFactor"], 1.0);
    const Json* blade = object(dump, "Rotor/Blade");
    ASSERT_NE(blade, nullptr);
    // Half a turn of 60 degrees a second: the blade, 4 units out along x, has swung 30 degrees.
    EXPECT_NEAR((*blade)["position"][0].get<float>(), 4 * std::cos(glm::radians(30.0f)), kNear);
    // A positive turn about y carries +x towards -z, hence the minus sign: the blade ends up near
    // x = 3.46, z = -2. This shows that the dump gives positions in the world, not relative to the
    // parent.
    EXPECT_NEAR((*blade)["position"][2].get<float>(), -4 * std::sin(glm::radians(30.0f)), kNear);
    const Json* marker = object(dump, "Marker");
    ASSERT_NE(marker, nullptr);
    // An inactive object still has its entry in the dump, marked as such.
    EXPECT_EQ((*marker)["active"], false);
    EXPECT_EQ((*marker)["tag"], "Player");
    EXPECT_EQ((*marker)["layer"], "Player");
}

// --frames counts frames; --seconds counts run time (frames of --dt), ending a paused game too.
TEST_F(RunnerBinaryTest, FramesSecondsAndDeltaSetTheLengthOfTheRun) {
    struct Case {
        std::vector<std::string> args;
        int frames;
        double time;
    };
    // A run time that isn't a whole number of frames is rounded up: 0.05 s at 0.02 s a frame is
    // 2.5 frames, so 3 are run and the clock ends at 0.06. One second at 0.1 s must still give 10
    // frames, not 11, although 0.1 has no exact binary value.
    const Case cases[] = {
        {{"--frames", "0"}, 0, 0.0},
        {{"--frames", "90"}, 90, 1.5},
        {{"--seconds", "2"}, 120, 2.0},
        {{"--seconds", "1", "--dt", "0.1"}, 10, 1.0},
        {{"--frames", "9", "--dt", "0.25"}, 9, 2.25},
        {{"--seconds", "0.05", "--dt", "0.02"}, 3, 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Json dump = runSpin(c.args);
        EXPECT_EQ(dump["frames"], c.frames);
        EXPECT_NEAR(dump["time"].get<double>(), c.time, kTight);
        // Ties the clock to the game itself: the rotor must have turned for the same time that the
        // dump reports, for instance 135 degrees after 2.25 s.
        EXPECT_NEAR(heading(dump), std::fmod(60.0 * c.time, 360.0), 1e-2);
    }
}

// Each line applies before the first frame that starts at or after its time or frame number.
TEST_F(RunnerBinaryTest, ScriptLinesApplyAtTheirTimeOrFrameInAnyOrder) {
    struct Case {
        const char* lines;
        float heading; // degrees turned in 60 frames of 60 degrees a second, times the factor
    };
    // These are the tails of script lines, without the opening brace; the table puts the brace and
    // the time or frame in front of them.
    const char* stop =
        R"("do": "call", "object": "Rotor", "component": "Spin", "operation": "SetSpeedFactor", "argument": 0})";
    const char* fast =
        R"("do": "call", "object": "Rotor", "component": "Spin", "operation": "SetSpeedFactor", "argument": 3})";
    // At normal speed a frame turns the rotor by 1 degree, at factor 3 by 3. A stop at frame 31
    // leaves frames 1 to 30, so 30 degrees. Tripled until 0.25 s, 15 frames give 45. Stopped at
    // 0.25 s and tripled from 0.75 s, the sum is 15 + 0 + 15 * 3 = 60. Stopped from frame 1 and
    // tripled from frame 46, the last 15 frames give 45.
    const Case cases[] = {
        {"", 60.0f},
        {"{\"frame\": 31, %s\n", 30.0f},
        {"{\"t\": 0.5, %s\n", 30.0f},
        {"{\"t\": 0, %f\n{\"t\": 0.25, %s\n", 45.0f},
        // Listed out of time order: the stop at 0.25 s does not wait for the later line, and
        // the tripled speed from 0.75 s follows it.
        {"{\"t\": 0.75, %f\n{\"t\": 0.25, %s\n", 60.0f},
        {"{\"frame\": 1, %s\n{\"frame\": 46, %f\n", 45.0f},
    };
    for (const Case& c : cases) {
        std::string text = c.lines;
        // Puts the full text in place of the marks %s and %f. The search starts over after each
        // replacement and ends because neither text contains its own mark; 2 is the length of a
        // mark.
        for (auto [mark, body] : {std::pair{"%s", stop}, std::pair{"%f", fast}})
            for (size_t at; (at = text.find(mark)) != std::string::npos;)
                text.replace(at, 2, body);
        SCOPED_TRACE(text);
        const Json dump = runSpin({"--frames", "60", "--input", script(text)});
        // The tolerance is far below the 1 degree of a single frame, so a line applied one frame
        // early or late fails.
        EXPECT_NEAR(heading(dump), c.heading, 1e-2);
    }
}

TEST_F(RunnerBinaryTest, ScriptCallOnAMissingObjectIsLoggedInTheDump) {
    // A script line that finds no object doesn't end the run: runSpin expects exit code 0 and a
    // complete dump, and the mistake shows up as a warning in its log.
    const Json dump = runSpin(
        {"--frames", "3", "--input",
         script(
             R"({"frame": 2, "do": "call", "object": "Ghost", "component": "Spin", "operation": "SetSpeedFactor", "argument": 1})"
             "\n")});
    bool warned = false;
    for (const Json& l : dump["log"])
        warned |= l["level"] == "warning" && l["text"] == "input script line 1: no object 'Ghost'";
    EXPECT_TRUE(warned) << dump["log"].dump();
}

TEST_F(RunnerBinaryTest, PrefsAreWrittenBeforeTheFirstFrameAndKeptInTheStore) {
    // Nothing here creates the folder "store", so the game has to do it.
    const std::string store = home + "/store/prefs.db";
    // The first run mixes the kinds of value: 12 and -1 are whole numbers, while "12a" and the
    // empty value stay text. All five already stand in the dump of a run of one frame.
    Json dump = runSpin({"--frames", "1", "--prefs", store, "--pref", "MaxLevel=12", "--pref",
                         "level1Status=unlock", "--pref", "Sound=-1", "--pref", "name=", "--pref",
                         "code=12a"});
    // A whole number too big for the store is refused (see BadInputEndsTheRunWithItsMessage).
    EXPECT_EQ(dump["prefs"], Json::parse(R"({"MaxLevel": 12, "Sound": -1, "code": "12a",
                                             "level1Status": "unlock", "name": ""})"));
    // The second run opens the same store and sets one key. That key must change, and
    // level1Status, which isn't mentioned this time, must still be there from the first run.
    dump = runSpin({"--frames", "1", "--prefs", store, "--pref", "MaxLevel=13"});
    EXPECT_EQ(dump["prefs"]["MaxLevel"], 13);
    EXPECT_EQ(dump["prefs"]["level1Status"], "unlock");
    // Without --prefs the store lives under $XDG_DATA_HOME.
    runSpin({"--frames", "1", "--pref", "Music=0"});
    // Opens the store directly once the game has ended. The fallback of 1 differs from the stored
    // 0, so a missing entry can't pass for the right value.
    EXPECT_EQ(Prefs(home + "/data/tiltstrike/prefs.db").readInt("Music", 1), 0);
}

TEST_F(RunnerBinaryTest, SettingsComeFromDefaultsThenUserFileThenOption) {
    // The user's settings file lies in the config folder under home, where the game finds it
    // without an option.
    fs::create_directories(home + "/config/tiltstrike");
    WriteFile(home + "/config/tiltstrike/settings.json",
              R"({"rateUrl": "user", "moreUrl": "user"})");
    WriteFile(home + "/mine.json", R"({"moreUrl": "option"})");
    // The three keys show the three layers: moreUrl is in both files and the option's file wins,
    // rateUrl is just in the user's file, and adProvider is in neither, so the default remains.
    // Merging goes key by key; a file doesn't replace the layer below it as a whole.
    Json dump = runSpin({"--frames", "1", "--settings", home + "/mine.json"});
    EXPECT_EQ(dump["settings"]["rateUrl"], "user");
    EXPECT_EQ(dump["settings"]["moreUrl"], "option");
    EXPECT_EQ(dump["settings"]["adProvider"], "house") << "the shipped default";
    // Valid JSON with a value of the wrong type. It must end the run, not fall back to the user's
    // file.
    WriteFile(home + "/mine.json", R"({"moreUrl": 5})");
    // Calls RunGame itself because the exit code and the message are what counts here, not a dump.
    const GameRun run =
        RunGame({"--headless", "--assets", CoreFixtures(), "--scene", "test_core_spin", "--frames",
                 "1", "--settings", home + "/mine.json"},
                home);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(home + "/mine.json: /moreUrl: expected a string"), std::string::npos)
        << run.output;
}

// Same build, seed, store and input: the same dump, byte for byte.
TEST_F(RunnerBinaryTest, SameInputsGiveByteIdenticalDumps) {
    // The script uses a tilt, a call and a key, by time as well as by frame number, so that each
    // of these paths is part of the comparison.
    const std::string input =
        script("{\"t\": 0.2, \"do\": \"tilt\", \"g\": [0.3, 0.1, -0.9]}\n"
               "{\"t\": 0.3, \"do\": \"call\", \"object\": \"Rotor\", \"component\": \"Spin\", "
               "\"operation\": \"SetSpeedFactor\", \"argument\": 1.7}\n"
               "{\"frame\": 40, \"do\": \"key_tap\", \"key\": \"Escape\"}\n");
    std::string dumps[2];
    for (std::string& d : dumps) {
        // The first run leaves a store behind. It is removed so that both runs begin without one.
        fs::remove_all(home + "/data");
        const GameRun run =
            RunGame({"--headless", "--assets", CoreFixtures(), "--scene", "test_core_spin",
                     "--seconds", "1.5", "--seed", "77", "--input", input, "--pref", "MaxLevel=3",
                     "--dump", home + "/dump.json"},
                    home);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Both runs write to the same path, so the text has to be read before the next run
        // replaces it.
        d = ReadFile(home + "/dump.json");
    }
    // Two empty texts would be equal as well, so the comparison means something only if there is
    // content.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

// Bad scenes, options and scripts end the run with a message and a non-zero code, never a crash.
TEST_F(RunnerBinaryTest, BadInputEndsTheRunWithItsMessage) {
    WriteFile(home + "/bad.jsonl", "{\"t\": 0, \"do\": \"fly\"}\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The messages are std::string, not plain pointers as in the tables above, because several are
    // put together from home. The rows cover scenes that are missing, badly named, broken or of
    // unknown component type, then scripts, preferences, options and settings files.
    const Case cases[] = {
        {{"--scene", "test_core_absent"},
         "assets/scenes/test_core_absent.json: no such scene file"},
        {{"--scene", "../scenes/test_core_spin"}, "is not a plain scene name"},
        {{"--scene", "test_core_broken"}, "test_core_broken.json: not valid JSON"},
        {{"--scene", "test_core_unknown_type"},
         "assets/scenes/test_core_unknown_type.json: /objects/0/components/0/type: unknown "
         "component type 'NoSuchComponent'"},
        {{"--scene", "test_core_spin", "--input", home + "/bad.jsonl"},
         home + "/bad.jsonl:1: unknown action 'fly'"},
        {{"--scene", "test_core_spin", "--input", home + "/none.jsonl"},
         "cannot open the input script"},
        {{"--scene", "test_core_spin", "--input", home}, home + ": is a directory"},
        {{"--scene", "test_core_spin", "--pref", "MaxLevel=99999999999"},
         "--pref MaxLevel=99999999999: whole numbers run from"},
        {{"--scene", "test_core_spin", "--frames", "many"}, "--frames needs a whole number"},
        {{"--scene", "test_core_spin", "--settings", home + "/none.json"},
         "cannot open the settings file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--assets", CoreFixtures(), "--frames", "2"};
        // The row's own options follow the fixed ones. In the row with "--frames many" a valid
        // --frames 2 has already been read, and the bad one after it must still be refused.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun run = RunGame(args, home);
        // The output is attached to each failure below, as the rows have no names of their own.
        SCOPED_TRACE(run.output);
        // The code has to be exactly 2; any other non-zero code, such as one from a crash, fails.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("tiltstrike: "), std::string::npos);
        EXPECT_NE(run.output.find(c.message), std::string::npos);
    }
}

} // namespace
} // namespace ts::test
