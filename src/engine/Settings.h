#pragma once
// Operator settings: the advertising ids and provider, the update endpoint, the two store
// addresses and the renderer's quality ("renderQuality": "auto", "low", "medium" or "high").
// assets/settings.json holds the defaults; $XDG_CONFIG_HOME/tiltstrike/settings.json and then
// --settings PATH override them, key by key.

#include <map>
#include <string>

namespace ts {

class Settings {
public:
    Settings();

    // Reads one settings file over the current values. Returns an error naming the file, the
    // key and what was expected; on error nothing is changed.
    std::string loadFile(const std::string& path);
    // The value of a known key ("" for unknown keys).
    std::string get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& values() const { return values_; }

    // The keys an operator may set.
    static bool IsKnownKey(const std::string& key);
    // $XDG_CONFIG_HOME/tiltstrike/settings.json (~/.config/... by default).
    static std::string UserPath();

private:
    std::map<std::string, std::string> values_;
};

} // namespace ts
