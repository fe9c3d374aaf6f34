// The preference store: defaults on read, integers and strings, durability of every write
// against a killed process, and a bad file moved aside.

#include "CaseName.h"
#include "CoreTestKit.h"

#include "engine/Prefs.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace ts::test {
namespace {

namespace fs = std::filesystem;

// Each test works in a directory of its own, removed with everything in it afterwards, so stores
// and moved-aside files cannot leak from one test to the next.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        dir = TempDir();
        path = dir + "/prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    // `rfind(prefix, 0) == 0` looks at position 0 only, so this is a starts-with test. Directory
    // order is unspecified, so callers must not rely on which file comes first.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0)
                out.push_back(e.path().string());
        return out;
    }
    std::string dir, path;
};

TEST_F(PrefsTest, ReadsGiveDefaultsUntilWrittenAndKeepTheirKind) {
    for (const std::string& where : {std::string(), path}) {
        SCOPED_TRACE(where.empty() ? "in memory" : "on disk");
        Prefs prefs(where);
        EXPECT_EQ(prefs.readInt("MaxLevel", 1), 1);
        EXPECT_EQ(prefs.readString("level1Status", ""), "");
        prefs.writeInt("MaxLevel", 12);
        prefs.writeString("level1Status", "unlock");
        prefs.writeInt("Sound", 1);
        prefs.writeInt("Sound", 0);
        EXPECT_EQ(prefs.readInt("MaxLevel", 1), 12);
        EXPECT_EQ(prefs.readString("level1Status", ""), "unlock");
        EXPECT_EQ(prefs.readInt("Sound", 1), 0);
        // A key read as the other kind gives the default.
        EXPECT_EQ(prefs.readInt("level1Status", -1), -1);
        EXPECT_EQ(prefs.readString("MaxLevel", "none"), "none");
        // Writing the other kind replaces the entry instead of adding a second one: the integer 12
        // is gone, so an integer read gives the default 1, and the entry count stays at three.
        prefs.writeString("MaxLevel", "forty");
        EXPECT_EQ(prefs.readInt("MaxLevel", 1), 1);
        EXPECT_EQ(prefs.entries().size(), 3u);
    }
    // The store that wrote these values was destroyed at the end of its loop pass, so they can
    // only come from the file.
    Prefs reopened(path);
    EXPECT_EQ(reopened.readString("MaxLevel", ""), "forty");
    EXPECT_EQ(reopened.readInt("Sound", 1), 0);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsTest, DefaultPathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied before `setenv`, which may invalidate the pointer from `getenv`. After
    // that `old` only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(Prefs::DefaultPath(), dir + "/tiltstrike/prefs.db");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(Prefs::DefaultPath(), std::string(home) + "/.local/share/tiltstrike/prefs.db");
    }
    // If the variable was not set before the test, the `unsetenv` above has already restored that
    // state.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    // The folder is made on first use.
    Prefs nested(dir + "/a/b/prefs.db");
    nested.writeInt("k", 1);
    EXPECT_TRUE(fs::exists(dir + "/a/b/prefs.db"));
}

// A writer killed at random moments: every write it reported done survives, and the store
// always opens cleanly.
TEST_F(PrefsTest, KilledWriterLosesNoCompletedWrite) {
    // The counter found on disk carries over: the next child reads it and goes on from one more.
    int expected = 0;
    for (int round = 0; round < 12; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // No store is open in the parent at this point, because the previous round's `prefs` has
        // gone out of scope. An SQLite connection must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            Prefs prefs(path);
            // The order matters: the value goes down the pipe only after both writes have
            // returned, so a reported value vouches for both keys. The loop ends only by the kill
            // or by `_exit`, which keeps the child from running on into the rest of the test.
            for (int value = prefs.readInt("counter", 0) + 1;; ++value) {
                prefs.writeInt("counter", value);
                prefs.writeString("echo", std::to_string(value));
                if (write(pipeFds[1], &value, sizeof value) != sizeof value)
                    _exit(1);
            }
        }
        // While the parent held this end open, the draining loop below would never see end of file
        // and would block.
        close(pipeFds[1]);
        // Let a few writes complete (more in later rounds), then kill mid-stream.
        int reported = expected;
        // Rounds wait for one to four reports. Round 6, for example, waits for 1 + 6 % 4 = 3 and
        // then sleeps 200 * (6 % 5) = 200 microseconds before the kill.
        for (int seen = 0; seen < 1 + round % 4; ++seen)
            ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), (ssize_t)sizeof reported);
        usleep(200 * (round % 5));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // With the child dead nothing more can enter the pipe, so this collects the values
        // reported between the last read and the kill. Without it `reported` would lag and the
        // upper bound below would fail.
        int late = 0;
        while (read(pipeFds[0], &late, sizeof late) == (ssize_t)sizeof late)
            reported = late;
        close(pipeFds[0]);
        // A child that left through `_exit` would not have been interrupted mid-stream, and the
        // round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status));

        Prefs prefs(path);
        // The child can die after writing the counter but before reporting it. With 41 reported
        // last, the file may hold 42, and `echo` is then 41 or 42, as it is written second.
        const int counter = prefs.readInt("counter", -1);
        EXPECT_GE(counter, reported) << "round " << round;
        EXPECT_LE(counter, reported + 1) << "round " << round;
        const std::string echo = prefs.readString("echo", "");
        EXPECT_TRUE(echo == std::to_string(counter) || echo == std::to_string(counter - 1)) << echo;
        expected = counter;
    }
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "moved aside"));
}

// Runs one statement on the store's file through a connection of its own.
void ExecOnFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// What this process read or wrote is answered from memory; every write still reaches the file
// before the call returns.
TEST_F(PrefsTest, KnownKeysReadFromMemoryWhileWritesReachTheFile) {
    Prefs prefs(path);
    prefs.writeInt("Sound", 1);
    // This read is what makes the key known to be absent; the row inserted below is therefore not
    // seen by `prefs`.
    EXPECT_EQ(prefs.readInt("Missing", 7), 7);
    ExecOnFile(path, "UPDATE prefs SET int_value = 0 WHERE key = 'Sound';");
    ExecOnFile(path, "INSERT INTO prefs VALUES ('Missing', 1, 5, NULL);");
    EXPECT_EQ(prefs.readInt("Sound", 9), 1) << "the process's own value";
    EXPECT_EQ(prefs.readInt("Missing", 7), 7) << "known to be absent";
    prefs.writeInt("Sound", 0);
    prefs.writeString("Name", "pilot");
    // Opened while `prefs` is still alive, so the values must already be in the file and cannot be
    // waiting for its destructor.
    Prefs other(path);
    EXPECT_EQ(other.readInt("Sound", 9), 0);
    EXPECT_EQ(other.readString("Name", ""), "pilot");
    EXPECT_EQ(other.readInt("Missing", 7), 5) << "a fresh store reads the file";
}

// A file that is not a store is moved aside with a timestamp and the game starts from defaults.
TEST_F(PrefsTest, FileThatIsNotAStoreIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool movedAside;
    };
    // SQLite takes a zero-length file for an empty database, so that case becomes a new store and
    // nothing is moved.
    const Case cases[] = {
        {"text",
         [](const std::string& p) { WriteFile(p, "MaxLevel=30\nthis is not a database\n"); }, true},
        {"empty file", [](const std::string& p) { WriteFile(p, ""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        // Starting from an empty directory keeps a file moved aside by the previous case out of
        // this one's count.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(path);
        const std::string before = ReadFile(path);
        {
            Prefs prefs(path);
            EXPECT_EQ(prefs.readInt("MaxLevel", 1), 1);
            prefs.writeInt("MaxLevel", 3);
            EXPECT_EQ(prefs.readInt("MaxLevel", 1), 3);
        }
        // The scoped store is closed by now, so this shows that a usable file took the place of
        // the bad one.
        EXPECT_EQ(Prefs(path).readInt("MaxLevel", 1), 3);
        const std::vector<std::string> aside = asideFiles();
        EXPECT_EQ(aside.size(), c.movedAside ? 1u : 0u);
        EXPECT_EQ(Log::Contains(LogLevel::Warning, "was moved aside to '" + path + ".broken-"),
                  c.movedAside);
        // The size check keeps `aside[0]` valid after a failed expectation above. The 15
        // characters are eight digits, a dash and six digits.
        if (c.movedAside && aside.size() == 1) {
            EXPECT_EQ(ReadFile(aside[0]), before) << "the bad file is kept as it was";
            // prefs.db.broken-YYYYMMDD-HHMMSS
            EXPECT_EQ(fs::path(aside[0]).filename().string().size(),
                      std::string("prefs.db.broken-").size() + 15);
        }
    }
}

// `schema` is the SQL that creates the foreign database before the store opens it.
struct ForeignCase {
    const char* name;
    const char* schema;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the raw bytes of the struct.
void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

// A valid SQLite database that is not our store belongs to someone else: it is never written
// to or moved, the message names it, and the session keeps its progress in memory.
class ForeignDatabases : public PrefsTest, public testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignDatabases, AreLeftUntouched) {
    ExecOnFile(path, GetParam().schema);
    const std::string before = ReadFile(path);
    {
        Prefs prefs(path);
        EXPECT_EQ(prefs.readInt("MaxLevel", 1), 1);
        prefs.writeInt("MaxLevel", 3);
        EXPECT_EQ(prefs.readInt("MaxLevel", 1), 3);
    }
    // Comparing the whole file catches even a write that leaves the tables alone, such as a change
    // to the database header.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              "preference store '" + path + "' is a database of another program"));
}

// The cases are a table of the same name with other columns, no such table at all, and a matching
// table beside an extra one. The last shows that finding the right table is not enough.
INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignDatabases,
    testing::Values(ForeignCase{"OtherColumns", "CREATE TABLE prefs (name TEXT, stuff BLOB);"},
                    ForeignCase{"OtherTables", "CREATE TABLE photos (id INTEGER, data BLOB);"},
                    ForeignCase{"OurTableAndMore",
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, is_int "
                                "INTEGER NOT NULL, int_value INTEGER, text_value TEXT); "
                                "CREATE TABLE contacts (name TEXT);"}),
    ts::test::CaseName());

// A whole number stored by something else that an int cannot hold reads as absent, with a
// warning, never wrapped.
TEST_F(PrefsTest, StoredWholeNumbersOutOfRangeReadAsAbsent) {
    Prefs(path).writeInt("MaxLevel", 5);
    // 4294967298 is 2^32 + 2 and would wrap to 2 in a 32-bit int, which the expected default of 1
    // tells apart. The row added next holds the lowest int, which must still be accepted.
    ExecOnFile(path, "UPDATE prefs SET int_value = 4294967298 WHERE key = 'MaxLevel';");
    ExecOnFile(path, "INSERT INTO prefs VALUES ('Low', 1, -2147483648, NULL);");
    // A new store is needed here, since one that already knew the key would answer from memory.
    Prefs prefs(path);
    EXPECT_EQ(prefs.readInt("MaxLevel", 1), 1);
    EXPECT_EQ(prefs.readInt("Low", 1), -2147483648);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'MaxLevel' holds 4294967298"));
}

TEST_F(PrefsTest, SecondBadFileInTheSameSecondKeepsItsOwnCopy) {
    for (int i = 0; i < 2; ++i) {
        WriteFile(path, "garbage " + std::to_string(i));
        // Opening the store moves the garbage aside, and the end of the pass closes it before the
        // path is overwritten again.
        Prefs prefs(path);
    }
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // A set, because the directory listing may give the two copies in either order.
    std::set<std::string> contents;
    for (const auto& a : aside)
        contents.insert(ReadFile(a));
    EXPECT_EQ(contents, (std::set<std::string>{"garbage 0", "garbage 1"}));
}

TEST_F(PrefsTest, UnusableLocationFallsBackToMemoryAndSaysSo) {
    // A regular file stands where the parent folder should be, so neither the folder nor the
    // database can be created, and there is no bad store to move.
    WriteFile(dir + "/blocker", "a file where a folder should be");
    Prefs prefs(dir + "/blocker/prefs.db");
    prefs.writeInt("Sound", 0);
    EXPECT_EQ(prefs.readInt("Sound", 1), 0);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "using memory only"));
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "moved aside"));
}

} // namespace
} // namespace ts::test
