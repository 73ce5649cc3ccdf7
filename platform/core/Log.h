#pragma once
// The engine's log: three levels, written to standard error and kept in a short ring for tests
// and the developer overlay.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);
    // Once per key for the whole process: the first call writes and returns true, later calls with the
    // same key write nothing. For warnings a frame or a component would otherwise repeat.
    static bool WarnOnce(std::string_view key, std::string_view message);
    static bool ErrorOnce(std::string_view key, std::string_view message);

    // Messages below this level are dropped (default: Info, everything).
    static void SetMinimumLevel(LogLevel level);
    // Whether messages also go to standard error (default: true).
    static void SetEcho(bool echo);
    static bool Echo();
    // The last messages (at most 256), oldest first.
    static std::vector<LogEntry> Recent();
    static void ClearRecent();
    // True when a recent message of at least this level contains the text.
    static bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Info);
    // A listener sees every message written; returns an id for RemoveListener.
    static int AddListener(std::function<void(const LogEntry&)> listener);
    static void RemoveListener(int id);
};

// Builds a string from any streamable values: Str("speed ", 3.5f, " m/s").
template <class... Args> std::string Str(const Args&... args) {
    std::ostringstream os;
    (os << ... << args);
    return os.str();
}

} // namespace engine
