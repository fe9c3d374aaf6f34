// The preference store in a browser: each key is an item of the page's localStorage named
// "<path>/<key>" and holding "i:<whole number>" or "s:<text>". localStorage writes are kept
// by the browser when setItem returns, so a reload (or a closed tab) finds them again. An
// item that holds neither form reads as absent and is logged; a browser that refuses storage
// (private windows of some browsers, storage switched off) leaves the store in memory.

#include "engine/Prefs.h"

#include "engine/Log.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace ts {

namespace {

// clang-format off
EM_JS(int, StorageUsable, (), {
    try {
        const probe = "tiltstrike-probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's text (malloc'ed, the caller frees it), or null when absent.
EM_JS(char*, StorageGet, (const char* name), {
    const value = localStorage.getItem(UTF8ToString(name));
    if (value === null)
        return 0;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

// 1 when stored; 0 when the browser refused (quota, storage switched off).
EM_JS(int, StorageSet, (const char* name, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The names of the items under a prefix, each followed by a NUL, then an empty name.
EM_JS(char*, StorageNames, (const char* prefix), {
    const p = UTF8ToString(prefix);
    const nul = String.fromCharCode(0);
    let all = "";
    for (let i = 0; i < localStorage.length; ++i) {
        const name = localStorage.key(i);
        if (name.startsWith(p))
            all += name.substring(p.length) + nul;
    }
    all += nul;
    const size = lengthBytesUTF8(all) + 1;
    const out = _malloc(size);
    stringToUTF8(all, out, size);
    return out;
});
// clang-format on

std::optional<std::string> Get(const std::string& name) {
    char* raw = StorageGet(name.c_str());
    if (!raw)
        return std::nullopt;
    std::string value = raw;
    std::free(raw);
    return value;
}

// Reads "i:123" or "s:text"; false when the item holds something else.
bool Decode(const std::string& item, Prefs::Entry& out) {
    if (item.rfind("s:", 0) == 0) {
        out.isInt = false;
        out.stringValue = item.substr(2);
        return true;
    }
    if (item.rfind("i:", 0) != 0)
        return false;
    const char* begin = item.data() + 2;
    const char* end = item.data() + item.size();
    int value = 0;
    const auto [at, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || at != end || begin == end)
        return false;
    out.isInt = true;
    out.intValue = value;
    return true;
}

} // namespace

std::string Prefs::DefaultPath() {
    return "tiltstrike";
}

Prefs::Prefs(const std::string& path) : path_(path) {
    std::string why;
    if (!path_.empty() && open(why) != OpenResult::Ok) {
        Log::Error("preference store '" + path_ +
                   "': this browser keeps no local storage; progress is kept in memory only");
        path_.clear();
    }
}

Prefs::~Prefs() = default;

Prefs::OpenResult Prefs::open(std::string& why) {
    if (StorageUsable() != 0)
        return OpenResult::Ok;
    why = "this browser keeps no local storage";
    return OpenResult::Unusable;
}

void Prefs::quarantine(const std::string&) {}

std::optional<Prefs::Entry> Prefs::lookup(const std::string& key) const {
    if (auto it = known_.find(key); it != known_.end())
        return it->second;
    if (path_.empty())
        return std::nullopt;
    std::optional<Entry> out;
    if (const auto item = Get(path_ + "/" + key)) {
        Entry e;
        e.key = key;
        if (Decode(*item, e))
            out = e;
        else
            Log::Warning("preference store: '" + Log::Cut(key) + "' holds '" + Log::Cut(*item) +
                         "', neither a whole number nor a text; ignored");
    }
    known_.emplace(key, out);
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
    const std::string item = isInt ? "i:" + std::to_string(intValue) : "s:" + text;
    if (!path_.empty() && !StorageSet((path_ + "/" + key).c_str(), item.c_str()))
        writeFailed(key, isInt, intValue, text);
    else
        known_[key] = Entry{key, isInt, isInt ? intValue : 0, isInt ? std::string() : text};
}

void Prefs::writeFailed(const std::string& key, bool isInt, int intValue, const std::string& text) {
    Log::Error("preference store: the browser refused to keep '" + Log::Cut(key) +
               "' (storage full or switched off); the value is kept for this session only");
    // The game goes on with what it wrote; the browser keeps what it held.
    known_[key] = Entry{key, isInt, isInt ? intValue : 0, isInt ? std::string() : text};
}

void Prefs::writeInt(const std::string& key, int value) {
    write(key, true, value, {});
}

void Prefs::writeString(const std::string& key, const std::string& value) {
    write(key, false, 0, value);
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    if (path_.empty()) {
        for (const auto& [key, entry] : known_)
            if (entry)
                out.push_back(*entry);
    } else {
        char* names = StorageNames((path_ + "/").c_str());
        for (const char* n = names; *n; n += std::char_traits<char>::length(n) + 1)
            if (const auto e = lookup(n))
                out.push_back(*e);
        std::free(names);
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

} // namespace ts
