#pragma once
// Reads, checks and writes the field's files in the data folder (crop map, field-state image, heading
// map, swath file), so the grids only ever see files that read well.
//
// A field file that is there but cannot be used (not a regular file, unreadable, too large, not a PNG of
// the terrain's size, a damaged checksum, text that does not parse) is refused with one warning naming
// it and why, and moved aside (FileSystem::KeepAside), so the next save cannot replace the player's farm
// with the empty or default field that loads instead; the game tells the player (SavedFileNotice).
// When it cannot be moved, saves never write over it for the rest of the run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture2D;
}

class FieldFileStore {
public:
    FieldFileStore() = delete;

    enum class Read {
        Missing, // no file: the caller uses its fallback quietly
        Loaded,
        Refused, // logged and kept aside: the caller uses its fallback
    };

    // A PNG of exactly width x height into image. `what` names the file in the log ("Crop map").
    static Read ReadImage(std::string_view what, const std::string& path, int width, int height,
                          engine::Texture2D& image);
    // A read-only resource PNG of exactly width x height; a bad one is logged (never moved).
    static Read ReadImageResource(std::string_view what, std::string_view resource, int width, int height,
                                  engine::Texture2D& image);
    // The whole text of a file of at most maxBytes.
    static Read ReadText(std::string_view what, const std::string& path, size_t maxBytes, std::string& text);
    // A file the caller read but cannot use (its text does not parse): logged, kept aside.
    static void Refuse(std::string_view what, const std::string& path, std::string_view why);

    // Writes whole (beside the target, then renamed). False, logged, when it was not written, or when a
    // file there failed to load and could not be moved aside.
    static bool Write(std::string_view what, const std::string& path, const std::vector<uint8_t>& bytes);
    static bool WriteText(std::string_view what, const std::string& path, std::string_view text);
    // Removes the file (an empty swath grid); true when there is none afterwards.
    static bool Remove(std::string_view what, const std::string& path);
};
