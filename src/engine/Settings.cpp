/*
 * Holds a fixed set of string settings and fills them from JSON files. The constructor gives every
 * known key an empty value; each loadFile() call then lays one file over what is there, so a later
 * file wins key by key. Failure comes back as an error text, empty on success.
 */
#include "engine/Settings.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ts {

namespace {
// loadFile() refuses a key outside this list, so a new setting has to be added here before a file
// may name it.
constexpr std::array<const char*, 8> kKeys = {
    "adProvider", "adAppId", "bannerUnitId", "interstitialUnitId",
    "updateUrl",  "rateUrl", "moreUrl",      "renderQuality",
};
} // namespace

Settings::Settings() {
    for (const char* k : kKeys)
        values_[k] = "";
}

bool Settings::IsKnownKey(const std::string& key) {
    for (const char* k : kKeys)
        if (key == k)
            return true;
    return false;
}

std::string Settings::UserPath() {
    // An empty variable counts as unset; with neither of the two usable the path comes back empty.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/tiltstrike/settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/tiltstrike/settings.json";
    return "";
}

std::string Settings::loadFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return path + ": is a directory, not a settings file";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + ": cannot open the settings file";
    // A few addresses and names: anything longer is not a settings file (and a device that
    // never ends is not read to the end).
    constexpr std::streamsize kMaxBytes = 64 * 1024;
    // One byte over the limit is asked for, which tells a file of exactly 65536 bytes (accepted)
    // from a longer one (65537 read, refused).
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), kMaxBytes + 1);
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > static_cast<size_t>(kMaxBytes))
        return path + ": larger than 64 KiB, not a settings file";
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
        return path + ": not valid JSON";
    if (!j.is_object())
        return path + ": expected an object of settings";
    // Changes go into a copy that replaces values_ only after the last key has passed, so an error
    // half way leaves the old settings whole.
    std::map<std::string, std::string> next = values_;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!IsKnownKey(it.key()))
            return path + ": /" + Log::Cut(it.key()) + ": unknown setting";
        if (!it.value().is_string())
            return path + ": /" + it.key() + ": expected a string";
        next[it.key()] = it.value().get<std::string>();
    }
    values_ = std::move(next);
    return {};
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void Settings::set(const std::string& key, const std::string& value) {
    values_[key] = value;
}

} // namespace ts
