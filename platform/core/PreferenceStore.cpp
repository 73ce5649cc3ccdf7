/*
 * Holds integer settings in a sorted map and mirrors them to a text file. Open replaces the map
 * with what the file's lines yield, GetInt and HasKey read only the map, and a change goes into
 * the map first, after which Save rewrites the whole file from it. Before Open or after Close,
 * changes live in memory only and Save returns false. An unreadable file that could not be moved
 * aside sets a flag that blocks Save until the next Open or Close.
 */
#include "platform/core/PreferenceStore.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

#include <charconv>
#include <climits>

namespace engine {

namespace {
struct Store {
    bool open = false;
    // The file could not be read and could not be moved aside either: never written over this run.
    bool keepFile = false;
    std::string path;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, int, std::less<>> values;
};
Store& S() {
    static Store s;
    return s;
}
constexpr std::string_view kHeader = "# farm preferences";

// These characters would break the line format: key 'a=b' with value 5 would be written as 'a=b=5'
// and read back as key 'a' with the unreadable value 'b=5'.
bool ValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c == '=' || c == '\n' || c == '\r' || c == '#') return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
} // namespace

void PreferenceStore::Open(const std::string& filePath) {
    Store& s = S();
    s.open = true;
    s.path = filePath;
    s.values.clear();
    s.keepFile = false;
    ReadError error;
    auto text = FileSystem::ReadText(filePath, kMaxFileBytes, &error);
    if (!text) {
        // A missing file is no error: the store stays open with an empty map, and the next save
        // writes the file.
        if (error.kind == ReadError::Kind::Missing) return;
        // The player's clock and settings may still be in there: the next change must not replace it
        // with the defaults. Moved aside (the player is told), or else left alone.
        const auto kept = FileSystem::KeepAside(filePath);
        s.keepFile = !kept;
        Log::Warning(Str("preferences: ", error.message,
                         kept ? "; kept aside as '" + *kept + "'" : std::string("; left as it is"),
                         "; using defaults"));
        return;
    }
    // Keep every line that reads well; report the rest once.
    int bad = 0, lineNo = 0, firstBad = 0;
    std::string_view rest = *text;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        // With no newline left, nl is npos and substr takes the whole rest, so a last line without
        // one is still read.
        std::string_view line = Trim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        bool ok = eq != std::string_view::npos;
        std::string_view key, value;
        long long v = 0;
        if (ok) {
            key = Trim(line.substr(0, eq));
            value = Trim(line.substr(eq + 1));
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // ptr must reach the end, so '12x' fails although 12 parses. The wider type lets
            // 3000000000 be read and then refused by the int range.
            ok = ValidKey(key) && ec == std::errc() && ptr == value.data() + value.size() && v >= INT_MIN &&
                 v <= INT_MAX;
        }
        if (!ok) {
            if (bad++ == 0) firstBad = lineNo;
            continue;
        }
        // When a key appears twice, the later line wins.
        s.values[std::string(key)] = static_cast<int>(v);
    }
    if (bad > 0)
        Log::Warning(Str("preferences '", filePath, "' are damaged (", bad,
                         " unreadable line(s), first at line ", firstBad,
                         "); using defaults for what was lost"));
}

void PreferenceStore::Close() {
    S() = Store{};
}

bool PreferenceStore::IsOpen() {
    return S().open;
}
const std::string& PreferenceStore::FilePath() {
    return S().path;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    auto it = S().values.find(key);
    return it == S().values.end() ? defaultValue : it->second;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    if (!ValidKey(key)) {
        Log::Error(Str("preference key '", key, "' is not storable"));
        return false;
    }
    auto it = S().values.find(key);
    // An equal value skips the write only while the file exists; if it has gone, it is written
    // again.
    if (it != S().values.end() && it->second == value && FileSystem::Exists(S().path)) return true;
    S().values[std::string(key)] = value;
    return Save();
}

bool PreferenceStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    // Keys are all checked before the first value is stored, so one bad key leaves the map
    // untouched.
    for (const auto& [key, value] : values)
        if (!ValidKey(key)) {
            Log::Error(Str("preference key '", key, "' is not storable"));
            return false;
        }
    bool changed = !FileSystem::Exists(S().path);
    for (const auto& [key, value] : values) {
        auto it = S().values.find(key);
        if (it != S().values.end() && it->second == value) continue;
        S().values[std::string(key)] = value;
        changed = true;
    }
    return !changed || Save();
}

bool PreferenceStore::HasKey(std::string_view key) {
    return S().values.find(key) != S().values.end();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    auto it = S().values.find(key);
    // Removing an absent key succeeds without a write.
    if (it == S().values.end()) return true;
    S().values.erase(it);
    return Save();
}

bool PreferenceStore::DeleteAll() {
    S().values.clear();
    return Save();
}

bool PreferenceStore::Save() {
    Store& s = S();
    if (!s.open || s.path.empty()) return false;
    if (s.keepFile) {
        // Logged once per process, while each blocked call still returns false.
        Log::ErrorOnce(
            "PreferenceStore.keepFile",
            Str("preferences '", s.path, "' not saved: the file there could not be read, and is kept"));
        return false;
    }
    std::string text(kHeader);
    text += '\n';
    for (auto& [k, v] : s.values) {
        text += k;
        text += '=';
        text += std::to_string(v);
        text += '\n';
    }
    return FileSystem::WriteText(s.path, text);
}

} // namespace engine
