#pragma once
// Whole-file reads and writes. Every write goes to a temporary file beside the target and is renamed
// over it, so readers see the old file or the new one, never half of one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileSystem {
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
    // Creates missing parent folders; false (and a logged error naming the file) when it fails.
    static bool WriteText(const std::string& path, std::string_view text);
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool WriteBytes(const std::string& path, const void* data, size_t size);
    static bool Delete(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    // Joins with one separator: Combine("a/", "b") == "a/b"; an absolute second part wins.
    static std::string Combine(std::string_view a, std::string_view b);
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
    static std::optional<std::string> LoadText(std::string_view relativePath);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view relativePath);
};

} // namespace engine
