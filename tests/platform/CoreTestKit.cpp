/*
 * Implements the shared fixture, the recording component and the process runners used by the
 * engine's tests. The fixture starts an engine on an empty scene, builds objects from JSON text
 * and wakes them; each moment of a probe then goes through note, which records it and runs the
 * action a test registered for it. The trace and the action table are process-wide, so the fixture
 * clears both before its engine starts. The runners launch the game through a shell and return its
 * output and exit code, with the dump read back as JSON.
 */
#include "CoreTestKit.h"

#include "engine/TypeRegistry.h"

#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ts::test {

// The quoted names are the keys scene JSON uses, such as "label", so renaming one breaks the
// documents that set it.
TS_COMPONENT(CoreProbe) {
    t.field("label", &CoreProbe::label);
    t.field("amount", &CoreProbe::amount);
    t.field("speed", &CoreProbe::speed);
    t.field("flag", &CoreProbe::flag);
    t.field("target", &CoreProbe::target);
    t.field("route", &CoreProbe::route);
    t.field("partner", &CoreProbe::partner);
    t.field("spawnable", &CoreProbe::spawnable);
    t.field("action", &CoreProbe::action);
    t.message("Ping", &CoreProbe::Ping);
    t.message("SetDamage", &CoreProbe::SetDamage);
    t.message("Scale", &CoreProbe::Scale);
    t.message("Rename", &CoreProbe::Rename);
    t.operation("Flip", &CoreProbe::Flip);
    t.operation("Countdown", &CoreProbe::Countdown);
    // An operation can be a plain function taking the component; this one leaves two "Ping"
    // moments in the trace.
    t.operation("PingTwice", [](CoreProbe& p) {
        p.Ping();
        p.Ping();
    });
    t.state("moments", &CoreProbe::moments);
}

std::string CoreFixtures() {
    return std::string(TS_TEST_FIXTURES) + "/core";
}

std::vector<std::string>& Trace() {
    static std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> TraceOf(const std::string& label) {
    std::vector<std::string> out;
    // The colon keeps labels apart: "P" matches "P:awake" but not "P1:awake".
    const std::string prefix = label + ":";
    for (const std::string& l : Trace())
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l.substr(prefix.size()));
    return out;
}

std::map<std::string, std::function<void(CoreProbe&)>>& CoreProbe::Actions() {
    static std::map<std::string, std::function<void(CoreProbe&)>> actions;
    return actions;
}

// The moment is counted and recorded before its action runs, so anything the action triggers comes
// later in the trace. The label is read at each call, so changing it affects later moments only.
void CoreProbe::note(const std::string& moment) {
    ++moments;
    Trace().push_back(label + ":" + moment);
    auto& actions = Actions();
    if (auto it = actions.find(label + ":" + moment); it != actions.end()) {
        // Copied: the action may clear or replace the table.
        const auto action = it->second;
        action(*this);
    }
}

Sequence CoreProbe::Countdown() {
    for (int i = 1; i <= 3; ++i) {
        // The wait comes first, so "tick 1" is noted after one second and not when the sequence
        // starts.
        co_await WaitSeconds{1.0f};
        note("tick " + std::to_string(i));
    }
}

EngineConfig CoreConfig() {
    return TestConfig(FixtureAssets("core"));
}

CoreTest::CoreTest() {
    // The tables outlive each test, so leftovers from the previous one are dropped before the new
    // engine can add moments.
    Trace().clear();
    CoreProbe::Actions().clear();
    Log::SetEcho(false);
    Log::Clear();
    engine = std::make_unique<Engine>(CoreConfig());
    const std::string error = engine->loadScene("empty");
    EXPECT_EQ(error, "");
}

CoreTest::~CoreTest() {
    // The engine goes while the actions still exist; left to the member's own destructor, it would
    // go after the table is cleared.
    engine.reset();
    CoreProbe::Actions().clear();
}

std::vector<Object*> CoreTest::build(const std::string& jsonText) {
    std::vector<Object*> roots;
    const std::string error =
        SceneBuilder(*engine, scene()).buildSceneJson(Json::parse(jsonText), "test", roots);
    EXPECT_EQ(error, "");
    // Building only creates the objects. This call wakes the roots together, which gives the order
    // of all awakes before the first onEnable.
    scene().activateNewObjects(roots);
    return roots;
}

Object* CoreTest::buildOne(const std::string& objectJson) {
    const std::vector<Object*> roots = build("{\"objects\": [" + objectJson + "]}");
    // Null when nothing was built, which has then already been reported as a test failure if the
    // builder returned an error.
    return roots.empty() ? nullptr : roots.front();
}

void CoreTest::frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        engine->runFrame(dt);
}

namespace {
// Removes the test process's temporary folders when it ends (not in forked children, which
// leave by _exit).
struct TempDirs {
    std::vector<std::filesystem::path> made;
    ~TempDirs() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ec;
        for (const auto& dir : made)
            std::filesystem::remove_all(dir, ec);
    }
};
TempDirs& MadeTempDirs() {
    static TempDirs dirs;
    return dirs;
}
} // namespace

std::string TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates parallel test processes and the counter separates calls within one,
    // as in tiltstrike-core-1234-0.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("tiltstrike-core-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A past process with the same id may have left a folder of this name, and the result must be
    // empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    MadeTempDirs().made.push_back(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that cannot be opened gives an empty string, which RunForDump then sees as a discarded
// value.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
// Wraps an argument in single quotes so the shell takes it literally. A quote inside closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace

GameRun RunGame(const std::vector<std::string>& args, const std::string& home,
                const std::string& binary) {
    // The caller's own extra asset folders would change what the game reads.
    std::string command = "TILTSTRIKE_ASSETS= XDG_DATA_HOME=" + Quoted(home + "/data") +
                          " XDG_CONFIG_HOME=" + Quoted(home + "/config") + " " + Quoted(binary);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    // popen captures standard output only, so standard error is merged into it.
    command += " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // The exit code stays at -1 when the shell could not be started.
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // A process ended by a signal gets the shell's convention of 128 plus the signal number, so
    // signal 11 reads as 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

GameRun RunGameInWindow(std::vector<std::string> args, const std::string& home,
                        const std::string& screen) {
    // Each run looks for a free X display from a number of its own: parallel runs starting
    // from the same one race for it, and the loser fails after its game has run.
    // xvfb-run's own status may be its clean-up's (5, on a busy machine): the game's own is
    // printed after it and read back.
    constexpr const char* kExitLine = "game exit code ";
    // In the sh -c script "$0" is the game binary and "$@" the caller's arguments, which is why
    // TS_BINARY must be the last item inserted. With process id 12345 the display search starts at
    // 100 + 2345 = 2445.
    args.insert(args.begin(),
                {"-a", "-n", std::to_string(100 + ::getpid() % 5000), "-s", "-screen 0 " + screen,
                 "sh", "-c", std::string("\"$0\" \"$@\"; echo \"") + kExitLine + "$?\"",
                 TS_BINARY});
    GameRun run = RunGame(args, home, "xvfb-run");
    // The last match is taken, since the line is printed after the game's own output. Without one,
    // the status from xvfb-run stands.
    if (const size_t at = run.output.rfind(kExitLine); at != std::string::npos)
        run.exitCode = std::atoi(run.output.c_str() + at + std::strlen(kExitLine));
    return run;
}

Json RunForDump(std::vector<std::string> args, const std::string& home) {
    args.insert(args.end(), {"--dump", home + "/dump.json"});
    const GameRun run = RunGame(args, home);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Parsing without exceptions turns missing or broken JSON into a discarded value, reported
    // below together with the game's output.
    Json dump = Json::parse(ReadFile(home + "/dump.json"), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << run.output;
    return dump;
}

} // namespace ts::test
