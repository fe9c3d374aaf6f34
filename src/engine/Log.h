#pragma once
// The game's log: information, warning and error lines written through spdlog
// and kept in memory, so tests and the state dump can read them back.

#include <string>
#include <vector>

namespace ts {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    // Writes a line at the given level and keeps it.
    static void Write(LogLevel level, const std::string& text);
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }

    // Every line written since the last Clear, oldest first.
    static const std::vector<LogLine>& Lines();

    // True when some kept line of `level` contains `fragment`.
    static bool Contains(LogLevel level, const std::string& fragment);

    // Forgets the kept lines (tests, and the start of a headless run).
    static void Clear();

    // Echo lines to the terminal (on by default; tests turn it off).
    static void SetEcho(bool echo);

    static const char* LevelName(LogLevel level);

    // A name from data as it goes into a message: at most `limit` bytes (cut at a character
    // boundary), followed by "..." and the full length when it was longer.
    static std::string Cut(const std::string& name, size_t limit = 120);
};

} // namespace ts
