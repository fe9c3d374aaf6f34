#include "engine/Prefs.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace ts {

namespace fs = std::filesystem;

namespace {

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    return rc == SQLITE_OK;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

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
        fs::create_directories(fs::path(path_).parent_path(), ec);
    }
    if (!open()) {
        quarantine("it is not a valid preference store");
        if (!open()) {
            Log::Error("preference store '" + path_ + "' cannot be opened; using memory only");
            path_.clear();
            open();
        }
    }
}

Prefs::~Prefs() {
    if (db_)
        sqlite3_close(db_);
}

bool Prefs::open() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    const std::string target = path_.empty() ? ":memory:" : path_;
    if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A rollback journal with full syncs: a write is on disk before the call returns, and a
    // process killed mid-write leaves the previous state readable.
    const bool ok = Exec(db_, "PRAGMA journal_mode=DELETE;") &&
                    Exec(db_, "PRAGMA synchronous=FULL;") &&
                    Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                              "is_int INTEGER NOT NULL, int_value INTEGER, text_value TEXT);");
    if (!ok)
        return false;
    sqlite3_stmt* st = nullptr;
    bool valid = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    // A database of some other program passes the checks above but has other columns.
    st = nullptr;
    valid = valid && sqlite3_prepare_v2(db_,
                                        "SELECT key, is_int, int_value, text_value FROM prefs "
                                        "LIMIT 0;",
                                        -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    if (!valid) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return valid;
}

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
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = stamp + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error("preference store '" + path_ + "' is not usable (" + why +
                   ") and cannot be moved aside: " + ec.message());
        return;
    }
    fs::remove(path_ + "-journal", ec);
    Log::Warning("preference store '" + path_ + "' was moved aside to '" + aside + "' because " +
                 why + "; starting from defaults");
}

std::optional<Prefs::Entry> Prefs::lookup(const std::string& key) const {
    if (!db_)
        return std::nullopt;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT is_int, int_value, text_value FROM prefs WHERE key = ?1;",
                           -1, &st, nullptr) != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Entry> out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        Entry e;
        e.key = key;
        e.isInt = sqlite3_column_int(st, 0) != 0;
        e.intValue = sqlite3_column_int(st, 1);
        if (const unsigned char* t = sqlite3_column_text(st, 2))
            e.stringValue = reinterpret_cast<const char*>(t);
        out = e;
    }
    sqlite3_finalize(st);
    return out;
}

int Prefs::readInt(const std::string& key, int fallback) const {
    const auto e = lookup(key);
    return (e && e->isInt) ? e->intValue : fallback;
}

std::string Prefs::readString(const std::string& key, const std::string& fallback) const {
    const auto e = lookup(key);
    return (e && !e->isInt) ? e->stringValue : fallback;
}

bool Prefs::has(const std::string& key) const {
    return lookup(key).has_value();
}

void Prefs::write(const std::string& key, bool isInt, int intValue, const std::string& text) {
    if (!db_)
        return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, is_int, int_value, text_value) VALUES (?1, ?2, "
                           "?3, ?4) ON CONFLICT(key) DO UPDATE SET is_int = excluded.is_int, "
                           "int_value = excluded.int_value, text_value = excluded.text_value;",
                           -1, &st, nullptr) != SQLITE_OK) {
        Log::Error("preference store: cannot write '" + key + "': " + sqlite3_errmsg(db_));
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
    if (sqlite3_step(st) != SQLITE_DONE)
        Log::Error("preference store: cannot write '" + key + "': " + sqlite3_errmsg(db_));
    sqlite3_finalize(st);
}

void Prefs::writeInt(const std::string& key, int value) {
    write(key, true, value, {});
}

void Prefs::writeString(const std::string& key, const std::string& value) {
    write(key, false, 0, value);
}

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
