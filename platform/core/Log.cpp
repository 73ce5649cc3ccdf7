/*
 * Passes each message that meets the minimum level to standard error (when echo is on), to a
 * bounded list of recent entries and to the listeners, in that order. Everything shares one state
 * object built on first use, so logging also works during static set-up.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {
struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    std::deque<LogEntry> recent;
    std::vector<std::pair<int, std::function<void(const LogEntry&)>>> listeners;
    int nextListener = 1;
    std::unordered_set<std::string> onceKeys;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
bool FirstTime(std::string_view key) {
    return State().onceKeys.emplace(key).second;
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // A dropped message reaches neither the ring nor the listeners, so Contains cannot find it.
    if (level < s.minimum) return;
    LogEntry entry{level, std::string(message)};
    if (s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    s.recent.push_back(entry);
    if (s.recent.size() > 256) s.recent.pop_front();
    // Copy: a listener may remove itself.
    auto listeners = s.listeners;
    // The entry is already in the ring here, so a listener can find it through Recent. A listener
    // removed during this loop may still be called from the copy.
    for (auto& [id, fn] : listeners)
        fn(entry);
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
bool Log::Echo() {
    return State().echo;
}

bool Log::WarnOnce(std::string_view key, std::string_view message) {
    // The key is used up even when the minimum level then drops the message: the call returns true
    // with nothing written, and later calls stay silent.
    if (!FirstTime(key)) return false;
    Warning(message);
    return true;
}

bool Log::ErrorOnce(std::string_view key, std::string_view message) {
    if (!FirstTime(key)) return false;
    Error(message);
    return true;
}
std::vector<LogEntry> Log::Recent() {
    return {State().recent.begin(), State().recent.end()};
}
void Log::ClearRecent() {
    State().recent.clear();
}

bool Log::Contains(std::string_view text, LogLevel atLeast) {
    for (const LogEntry& e : State().recent)
        if (e.level >= atLeast && e.message.find(text) != std::string::npos) return true;
    return false;
}

int Log::AddListener(std::function<void(const LogEntry&)> listener) {
    // Ids count up and are not reused, so an old id cannot remove a newer listener.
    int id = State().nextListener++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].first == id) {
            l.erase(l.begin() + static_cast<long>(i));
            return;
        }
}

} // namespace engine
