/*
 * Keeps integer and string preferences in a one-table SQLite database, with an in-memory map in
 * front of it. The constructor first looks at the file without writing, then opens and checks it,
 * moves a broken file aside and tries once more, and falls back to a memory database by clearing
 * the path. Reads go through one cached lookup, and both kinds of write go through one upsert that
 * updates the map after the table. The path and the connection therefore change during
 * construction, before any value is read or written.
 */
#include "engine/Prefs.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

namespace ts {

namespace fs = std::filesystem;

namespace {

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Whether a failed call means the file holds something other than a database, as opposed to a
// file that cannot be reached, locked or written (whose content may be perfectly good).
bool IsBadContent(int rc) {
    // Extended codes keep the primary code in their low byte, so the mask catches variants too:
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

// UTC time as eight digits, a dash and six digits: 15 characters and the terminator, well within
// the buffer.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// What a file at the store's path holds, looked at without writing to it.
enum class FileKind { NewOrOurs, OtherDatabase, Unreadable };

// Only OtherDatabase stops the constructor from opening the file for writing. The other two
// answers both lead to open(), which makes its own checks and reports its own errors.
FileKind Inspect(const std::string& path) {
    std::error_code ec;
    // A zero-byte file is an empty database to SQLite, so it counts as new. A size that cannot be
    // read lands here as well, leaving open() to report the trouble.
    if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0 || ec)
        return FileKind::NewOrOurs;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return FileKind::Unreadable;
    }
    // Our store holds one table, "prefs", with our columns (and the index of its key).
    FileKind kind = FileKind::NewOrOurs;
    sqlite3_stmt* st = nullptr;
    // Opening does not read the file yet, so content that is no database shows up here at the
    // earliest.
    if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master;", -1, &st, nullptr) !=
        SQLITE_OK) {
        kind = FileKind::Unreadable;
    } else {
        int rc;
        // One unknown table, index, view or trigger is enough to make it another program's. A
        // database with no objects yields no rows and stays NewOrOurs.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const std::string t = type ? type : "", n = name ? name : "";
            if (!(t == "table" && n == "prefs") &&
                !(t == "index" && n == "sqlite_autoindex_prefs_1"))
                kind = FileKind::OtherDatabase;
        }
        // A listing cut short by an error overrides whatever the rows before it suggested.
        if (rc != SQLITE_DONE)
            kind = FileKind::Unreadable;
    }
    sqlite3_finalize(st);
    if (kind == FileKind::NewOrOurs) {
        std::vector<std::string> columns;
        st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs);", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (const unsigned char* c = sqlite3_column_text(st, 1))
                    columns.emplace_back(reinterpret_cast<const char*>(c));
        sqlite3_finalize(st);
        const std::vector<std::string> ours{"key", "is_int", "int_value", "text_value"};
        // The comparison includes column order. A missing table gives no rows rather than an
        // error, so an empty list passes and open() creates the table.
        if (!columns.empty() && columns != ours)
            kind = FileKind::OtherDatabase;
    }
    sqlite3_close(db);
    return kind;
}

} // namespace

// A variable that is set but empty counts as unset. With only HOME=/home/p the result is
// "/home/p/.local/share/tiltstrike/prefs.db"; with neither variable the path is relative to the
// working directory.
std::string Prefs::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/tiltstrike/prefs.db";
}

Prefs::Prefs(const std::string& path) : path_(path) {
    if (!path_.empty()) {
        std::error_code ec;
        // The error is dropped because a folder that is still missing makes open() fail below,
        // which gets logged there.
        fs::create_directories(fs::path(path_).parent_path(), ec);
    }
    std::string why;
    // This has to come before open(), which sets the journal mode and creates the table.
    if (!path_.empty() && Inspect(path_) == FileKind::OtherDatabase) {
        // Someone else's data: never written to, never moved.
        Log::Error("preference store '" + path_ +
                   "' is a database of another program; it is left as it is and progress is "
                   "kept in memory only");
        path_.clear();
        open(why);
        return;
    }
    OpenResult result = open(why);
    if (result == OpenResult::NotAStore) {
        quarantine("it is not a valid preference store");
        // After a successful move the path is free and this creates a fresh file. If the move
        // failed, the same bad file is found again and the memory fallback below takes over.
        result = open(why);
    }
    if (result != OpenResult::Ok) {
        // A store that cannot be reached or written is never moved aside: what it holds may be
        // the player's progress.
        Log::Error("preference store '" + path_ + "' cannot be used (" + why +
                   "); nothing is written there, using memory only");
        path_.clear();
        open(why);
    }
}

Prefs::~Prefs() {
    if (db_)
        sqlite3_close(db_);
}

// On return db_ is set exactly when the result is Ok; each failure path closes it and resets it to
// null.
Prefs::OpenResult Prefs::open(std::string& why) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    const std::string target = path_.empty() ? ":memory:" : path_;
    if (const int rc = sqlite3_open_v2(target.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
        // The text comes from the code alone, so it does not depend on the handle being usable.
        why = sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        return OpenResult::Unusable;
    }
    // Waits up to two seconds for another connection's lock before a call fails as busy; it also
    // covers later reads and writes.
    sqlite3_busy_timeout(db_, 2000);
    // A rollback journal with full syncs: a write is on disk before the call returns, and a
    // process killed mid-write leaves the previous state readable.
    int rc = Exec(db_, "PRAGMA journal_mode=DELETE;");
    if (rc == SQLITE_OK)
        rc = Exec(db_, "PRAGMA synchronous=FULL;");
    // An existing "prefs" table is left as it is, whatever its columns, which is why they are
    // probed further down.
    if (rc == SQLITE_OK)
        rc = Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                       "is_int INTEGER NOT NULL, int_value INTEGER, text_value TEXT);");
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close.
        why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return IsBadContent(rc) ? OpenResult::NotAStore : OpenResult::Unusable;
    }
    sqlite3_stmt* st = nullptr;
    // A sound database answers with the single row "ok"; otherwise the first row describes a
    // problem, so one step is enough.
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    bool valid = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(st);
    // Failures that say nothing about the content, such as a lock, end here as Unusable so the
    // file is not moved. A content error goes on with `valid` false and becomes NotAStore.
    if (rc != SQLITE_ROW && !IsBadContent(rc)) {
        why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return OpenResult::Unusable;
    }
    // A database of some other program passes the checks above but has other columns.
    st = nullptr;
    // Preparing is enough to resolve the column names, so the statement is never stepped. If
    // `valid` is already false, st stays null and finalizing it does nothing.
    valid = valid && sqlite3_prepare_v2(db_,
                                        "SELECT key, is_int, int_value, text_value FROM prefs "
                                        "LIMIT 0;",
                                        -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    if (!valid) {
        why = "it is not a valid preference store";
        sqlite3_close(db_);
        db_ = nullptr;
        return OpenResult::NotAStore;
    }
    return OpenResult::Ok;
}

// Leaves db_ null but keeps path_, so the next open() works on the same path.
void Prefs::quarantine(const std::string& why) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (path_.empty())
        return;
    // Two bad files within one second each keep their own copy.
    const std::string stamp = path_ + ".broken-" + Timestamp();
    std::string aside = stamp;
    std::error_code ec;
    // If the stamped name is taken, the copies become "-2", then "-3", and so on.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = stamp + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error("preference store '" + path_ + "' is not usable (" + why +
                   ") and cannot be moved aside: " + ec.message());
        return;
    }
    // SQLite would take a leftover journal of this name as belonging to the new file and could
    // roll old pages into it. There is often none, so the error is ignored.
    fs::remove(path_ + "-journal", ec);
    Log::Warning("preference store '" + path_ + "' was moved aside to '" + aside + "' because " +
                 why + "; starting from defaults");
}

// An absent key is cached as an empty optional, so asking for it again does not query the table
// either.
std::optional<Prefs::Entry> Prefs::lookup(const std::string& key) const {
    if (auto it = known_.find(key); it != known_.end())
        return it->second;
    if (!db_)
        return std::nullopt;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT is_int, int_value, text_value FROM prefs WHERE key = ?1;",
                           -1, &st, nullptr) != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Entry> out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        Entry e;
        e.key = key;
        e.isInt = sqlite3_column_int(st, 0) != 0;
        // Read at full width first, since the 32-bit getter keeps only the low half: 4294967297
        // would come back as 1.
        const sqlite3_int64 wide = sqlite3_column_int64(st, 1);
        if (const unsigned char* t = sqlite3_column_text(st, 2))
            e.stringValue = reinterpret_cast<const char*>(t);
        // A string row has a null integer, which reads as 0 and passes. The rejected case is
        // cached as absent below, so its warning is not repeated on each read.
        if (e.isInt &&
            (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())) {
            // Written by something else: a whole number this game cannot hold reads as absent.
            Log::Warning("preference store: '" + Log::Cut(key) + "' holds " + std::to_string(wide) +
                         ", out of range for a whole number; ignored");
        } else {
            e.intValue = static_cast<int>(wide);
            out = e;
        }
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) // a failed read (a busy file) is tried again
        known_.emplace(key, out);
    return out;
}

int Prefs::readInt(const std::string& key, int fallback) const {
    const auto e = lookup(key);
    // Both kinds share one set of keys: after writeString("a", "5"), readInt("a", 7) returns 7,
    // with no conversion.
    return (e && e->isInt) ? e->intValue : fallback;
}

std::string Prefs::readString(const std::string& key, const std::string& fallback) const {
    const auto e = lookup(key);
    return (e && !e->isInt) ? e->stringValue : fallback;
}

bool Prefs::has(const std::string& key) const {
    return lookup(key).has_value();
}

// Replaces the whole row, so a key can change kind; the column of the other kind is set to null.
void Prefs::write(const std::string& key, bool isInt, int intValue, const std::string& text) {
    if (!db_)
        return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, is_int, int_value, text_value) VALUES (?1, ?2, "
                           "?3, ?4) ON CONFLICT(key) DO UPDATE SET is_int = excluded.is_int, "
                           "int_value = excluded.int_value, text_value = excluded.text_value;",
                           -1, &st, nullptr) != SQLITE_OK) {
        writeFailed(key, isInt, intValue, text);
        return;
    }
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, isInt ? 1 : 0);
    if (isInt) {
        sqlite3_bind_int(st, 3, intValue);
        sqlite3_bind_null(st, 4);
    } else {
        sqlite3_bind_null(st, 3);
        sqlite3_bind_text(st, 4, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    // No transaction is open, so the statement commits by itself and SQLITE_DONE means the row is
    // stored. Only then does the map take the value, with the unused half cleared as in the table.
    if (sqlite3_step(st) == SQLITE_DONE)
        known_[key] = Entry{key, isInt, isInt ? intValue : 0, isInt ? std::string() : text};
    else
        writeFailed(key, isInt, intValue, text);
    sqlite3_finalize(st);
}

// Must be called right after the failed call and before its statement is finalized, while the
// connection's error text still describes it. Lookups check the map first, so this session sees
// the new value and the next start reads the old one.
void Prefs::writeFailed(const std::string& key, bool isInt, int intValue, const std::string& text) {
    Log::Error("preference store '" + path_ + "': cannot write '" + Log::Cut(key) + "' (" +
               sqlite3_errmsg(db_) + "); the value is kept for this session only");
    // The game goes on with what it wrote; the file keeps what it held.
    known_[key] = Entry{key, isInt, isInt ? intValue : 0, isInt ? std::string() : text};
}

void Prefs::writeInt(const std::string& key, int value) {
    write(key, true, value, {});
}

void Prefs::writeString(const std::string& key, const std::string& value) {
    write(key, false, 0, value);
}

// Reads the table, not the map. The order is by bytes, so "B" comes before "a".
std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    if (!db_)
        return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT key, is_int, int_value, text_value FROM prefs ORDER BY key;", -1,
                           &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e;
        // The key column is declared NOT NULL, so unlike the text value it is used without a null
        // check.
        e.key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        e.isInt = sqlite3_column_int(st, 1) != 0;
        e.intValue = sqlite3_column_int(st, 2);
        if (const unsigned char* t = sqlite3_column_text(st, 3))
            e.stringValue = reinterpret_cast<const char*>(t);
        out.push_back(std::move(e));
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace ts
