#pragma once
// Whole-file reads and writes. Every write goes to a temporary file beside the target and is renamed
// over it, so readers see the old file or the new one, never half of one.
//
// Reads take regular files only, up to a size the caller chooses for the kind of file: a folder, a
// pipe or a device where a file should be (a user's mistake, or a link to /dev/zero) gives a clear
// refusal instead of an exception, a hang or unbounded memory. Nothing here throws.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why a read gave nothing, with one line for the player or the log that names the file and the reason.
struct ReadError {
    enum class Kind { Missing, NotAFile, TooLarge, Unreadable };
    Kind kind = Kind::Missing;
    std::string message; // "cannot read '/x/preferences.txt': it is a folder, not a file"
};

struct FileSystem {
    // Images and fonts fit; anything bigger is not one of the game's files.
    static constexpr size_t kDefaultReadLimit = size_t(64) << 20;

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // The whole file when it is a regular file of at most maxBytes. Given an error, the caller reports
    // the failure; without one, every failure but a missing file is logged as a warning here.
    static std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = kDefaultReadLimit,
                                               ReadError* error = nullptr);
    static std::optional<std::vector<uint8_t>>
    ReadBytes(const std::string& path, size_t maxBytes = kDefaultReadLimit, ReadError* error = nullptr);
    // Creates missing parent folders and syncs the file and its folder, so a finished write survives a
    // power cut. False (and a logged error naming the file and why) when it fails; the old file is then
    // untouched.
    static bool WriteText(const std::string& path, std::string_view text);
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool WriteBytes(const std::string& path, const void* data, size_t size);
    static bool Delete(const std::string& path);
    // Moves a saved file that could not be read out of the way of the next save, beside it as
    // "<name>.damaged-<YYYYMMDD-HHMMSS>" (then "-2", "-3", ... : an older kept file is never replaced).
    // Works for whatever sits at the path (a file, a folder, a pipe, a link) without opening it. The new
    // path, or nullopt when it could not be moved (logged) or was not there. Every move and every failure
    // to move is also noted for TakeKeptAside.
    static std::optional<std::string> KeepAside(const std::string& path);
    // The files KeepAside was asked to move since the last call, oldest first, so the game can tell the
    // player once; keptAs is empty for a file that could not be moved.
    struct KeptAside {
        std::string path, keptAs;
    };
    static std::vector<KeptAside> TakeKeptAside();
    static bool CreateDirectories(const std::string& path);
    // Joins with one separator: Combine("a/", "b") == "a/b"; an absolute second part wins.
    static std::string Combine(std::string_view a, std::string_view b);

    // Temporary files a write left behind when the process died mid-write ("<name>.tmp<pid>-<n>"):
    // removed from the folder and two levels of subfolders when the writing process is gone or the file
    // is older than maxAgeSeconds. Other files are never touched. Returns how many were removed.
    static int RemoveStaleTemporaryFiles(const std::string& folder, int maxAgeSeconds = 600);
    // Whether a file name is one of the writer's temporary names; pid receives the writer's process id.
    static bool IsTemporaryName(std::string_view fileName, long* pid = nullptr);
};

// Where the game keeps things.
struct ApplicationPaths {
    // The persistent data folder: the --data-dir option, else $XDG_DATA_HOME/farm, else ~/.local/share/farm.
    static const std::string& dataFolder();
    static void SetDataFolder(const std::string& path);
    // Read-only game resources: beside the executable ("resources" or ../share/farm), else the source tree.
    static const std::string& resourcesFolder();
    static void SetResourcesFolder(const std::string& path);
    static const std::string& executableFolder();
};

// Read-only resources by path relative to the resources folder, with or without an extension:
// Resources::FindPath("stringtable/lang-en") finds "stringtable/lang-en.ini" too.
struct Resources {
    static std::optional<std::string> FindPath(std::string_view relativePath);
    // As FileSystem::ReadText; a resource that is not there is a Missing error naming the relative path.
    static std::optional<std::string> LoadText(std::string_view relativePath,
                                               size_t maxBytes = FileSystem::kDefaultReadLimit,
                                               ReadError* error = nullptr);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view relativePath,
                                                         size_t maxBytes = FileSystem::kDefaultReadLimit,
                                                         ReadError* error = nullptr);
};

} // namespace engine
