/*
 * Keeps log lines in one process-wide record and passes them on to spdlog while echo is on. Write
 * fills the record, Lines and Contains read it back, and Clear empties it without changing the
 * echo setting.
 */
#include "engine/Log.h"

#include <spdlog/spdlog.h>

namespace ts {

namespace {

// The process-wide log record: the one list of lines every part of the game writes to.
struct LogRecord {
    std::vector<LogLine> lines;
    bool echo = true;
};

LogRecord& Record() {
    static LogRecord record;
    return record;
}

constexpr size_t kMaxKeptLines = 20000;

} // namespace

void Log::Write(LogLevel level, const std::string& text) {
    LogRecord& r = Record();
    // Once the record is full, new lines are still echoed but no longer kept, so Lines and
    // Contains see the earliest ones until Clear.
    if (r.lines.size() < kMaxKeptLines)
        r.lines.push_back({level, text});
    if (!r.echo)
        return;
    switch (level) {
    case LogLevel::Info:
        // The text goes in as an argument, not as the format, so braces in it are printed as they
        // are.
        spdlog::info("{}", text);
        break;
    case LogLevel::Warning:
        spdlog::warn("{}", text);
        break;
    case LogLevel::Error:
        spdlog::error("{}", text);
        break;
    }
}

const std::vector<LogLine>& Log::Lines() {
    return Record().lines;
}

bool Log::Contains(LogLevel level, const std::string& fragment) {
    for (const LogLine& l : Record().lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

void Log::Clear() {
    Record().lines.clear();
}

void Log::SetEcho(bool echo) {
    Record().echo = echo;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

std::string Log::Cut(const std::string& name, size_t limit) {
    if (name.size() <= limit)
        return name;
    size_t end = limit;
    // Steps back while the first byte left out is a continuation byte. "aé" has 3 bytes; with a
    // limit of 2 the cut falls inside "é" and moves to 1, giving "a... (3 bytes)".
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end; // not inside a UTF-8 sequence
    return name.substr(0, end) + "... (" + std::to_string(name.size()) + " bytes)";
}

} // namespace ts
