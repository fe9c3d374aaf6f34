#pragma once
// The preference store: integer and string values under string keys, kept on the device in
// an SQLite file. Every write is durable when the call returns. A file that is not a valid
// store is moved aside (a timestamped suffix) and the store starts empty; a store that cannot
// be reached, created or written is left as it is and the session keeps its values in memory.
// What this process has read or written is kept in memory too, so reading a known key costs no
// file access.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace ts {

class Prefs {
public:
    // Opens (or creates) the store at `path`; an empty path keeps the store in memory.
    explicit Prefs(const std::string& path);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The stored integer, or `fallback` when the key is absent or holds a string.
    int readInt(const std::string& key, int fallback) const;
    // The stored string, or `fallback` when the key is absent or holds an integer.
    std::string readString(const std::string& key, const std::string& fallback) const;
    void writeInt(const std::string& key, int value);
    void writeString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;

    struct Entry {
        std::string key;
        bool isInt = true;
        int intValue = 0;
        std::string stringValue;
    };
    // Every key, sorted by name (for the state dump).
    std::vector<Entry> entries() const;
    const std::string& path() const { return path_; }

    // The default location: $XDG_DATA_HOME/tiltstrike/prefs.db (~/.local/share/... by default).
    static std::string DefaultPath();

private:
    enum class OpenResult { Ok, NotAStore, Unusable };
    // Opens path_ (memory when empty); on failure `why` says what went wrong.
    OpenResult open(std::string& why);
    void quarantine(const std::string& why);
    void writeFailed(const std::string& key, bool isInt, int intValue, const std::string& text);
    std::optional<Entry> lookup(const std::string& key) const;
    void write(const std::string& key, bool isInt, int intValue, const std::string& stringValue);

    std::string path_;
    sqlite3* db_ = nullptr;
    // Every key looked up or written so far, absent ones included, as the file holds them.
    mutable std::unordered_map<std::string, std::optional<Entry>> known_;
};

} // namespace ts
