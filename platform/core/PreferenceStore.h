#pragma once
// The player's settings and the clock: integers by key, kept in a small text file in the data folder
// ("preferences.txt", one "key=value" line each). Every change is written at once with an atomic
// replace, so a crash never loses or half-writes it. A missing file gives the defaults; a corrupt one
// gives the defaults for what cannot be read, and a warning naming the file. Something that cannot be
// read at all (a folder, a pipe, a device, an unreadable file or anything over kMaxFileBytes) is moved
// aside (FileSystem::KeepAside, so the game can tell the player) before the defaults are used; when it
// cannot be moved, the store never writes over it this run.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    // A few hundred keys; a larger file is not ours.
    static constexpr size_t kMaxFileBytes = 16 * 1024;

    // Opens (or starts) the store at this file; the process-wide store used by the static calls.
    static void Open(const std::string& filePath);
    static void Close();
    static bool IsOpen();
    static const std::string& FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    // Each change is written at once. False when it was not saved (an unstorable key, or the write failed:
    // logged); the value still holds for this run, so a settings screen can say it was not kept.
    static bool SetInt(std::string_view key, int value);
    // Several values that belong together (the clock's day, hour and minute) in one write, so a crash
    // keeps either all the old ones or all the new ones. Nothing changes when any key is unstorable.
    static bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Writes the file now (SetInt already does); false when the write failed (logged).
    static bool Save();
};

} // namespace engine
