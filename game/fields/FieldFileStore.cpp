/*
 * Stands between the field grids and the file system, sorting each read into missing, loaded or
 * refused. Refused files in the data folder go through RefuseAndKeep, which moves them aside or,
 * failing that, lists their path in Untouchable. Write, WriteText and Remove ask MayWrite about
 * that list before they touch the disk. Reads must therefore come before saves, and both must
 * spell a path the same way, since the list compares plain strings.
 */
#include "game/fields/FieldFileStore.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

#include <set>

namespace {

// Files that failed to load and are still where they were: kept for the process, whatever scene asks.
std::set<std::string, std::less<>>& Untouchable() {
    // Nothing erases an entry, so a listed path stays blocked until the process ends. Being a
    // function's static, the set is built on first use.
    static std::set<std::string, std::less<>> paths;
    return paths;
}

// why either names the file itself (a read error's message) or says what is wrong with its contents.
FieldFileStore::Read RefuseAndKeep(std::string_view what, const std::string& path, std::string_view why,
                                   bool whyNamesFile = false) {
    const auto kept = engine::FileSystem::KeepAside(path);
    // Only a file that is still there needs guarding. If it was moved, or has vanished meanwhile,
    // the path stays free for the next save.
    if (!kept && engine::FileSystem::Exists(path)) Untouchable().insert(path);
    // A read error's message already carries the path; adding it here would name the file twice in
    // one warning.
    const std::string file = whyNamesFile ? std::string() : " '" + path + "'";
    engine::Log::Warning(engine::Str(what, file, " not loaded: ", why,
                                     kept ? "; kept aside as '" + *kept + "'"
                                          : std::string("; left as it is and not saved over")));
    return FieldFileStore::Read::Refused;
}

bool MayWrite(std::string_view what, const std::string& path) {
    if (!Untouchable().count(path)) return true;
    engine::Log::Error(engine::Str(what, " '", path, "' not saved: the file there did not load and is kept"));
    return false;
}

} // namespace

FieldFileStore::Read FieldFileStore::ReadImage(std::string_view what, const std::string& path, int width,
                                               int height, engine::Texture2D& image) {
    engine::ReadError error;
    const auto bytes = engine::FileSystem::ReadBytes(path, engine::FileSystem::kDefaultReadLimit, &error);
    if (!bytes) {
        // Missing has to be split off before RefuseAndKeep, or a new game without saved files
        // would log a warning for each one.
        if (error.kind == engine::ReadError::Kind::Missing) return Read::Missing;
        return RefuseAndKeep(what, path, error.message, true);
    }
    std::string why;
    // The bytes were read, so the reason now describes their contents and does not name the file;
    // whyNamesFile stays false and the path is added.
    if (!image.LoadImage(*bytes, width, height, &why)) return RefuseAndKeep(what, path, why);
    return Read::Loaded;
}

FieldFileStore::Read FieldFileStore::ReadImageResource(std::string_view what, std::string_view resource,
                                                       int width, int height, engine::Texture2D& image) {
    engine::ReadError error;
    const auto bytes = engine::Resources::LoadBytes(resource, engine::FileSystem::kDefaultReadLimit, &error);
    if (!bytes) {
        if (error.kind == engine::ReadError::Kind::Missing) return Read::Missing;
        // A resource is not a file in the data folder, so refusing it only logs: nothing is moved
        // aside and no path is listed.
        engine::Log::Warning(engine::Str(what, " not loaded: ", error.message));
        return Read::Refused;
    }
    std::string why;
    if (!image.LoadImage(*bytes, width, height, &why)) {
        engine::Log::Warning(engine::Str(what, " '", resource, "' not loaded: ", why));
        return Read::Refused;
    }
    return Read::Loaded;
}

FieldFileStore::Read FieldFileStore::ReadText(std::string_view what, const std::string& path, size_t maxBytes,
                                              std::string& text) {
    engine::ReadError error;
    auto read = engine::FileSystem::ReadText(path, maxBytes, &error);
    if (!read) {
        if (error.kind == engine::ReadError::Kind::Missing) return Read::Missing;
        return RefuseAndKeep(what, path, error.message, true);
    }
    // Text is assigned only on success; after Missing or Refused the caller's string is as it was.
    text = std::move(*read);
    return Read::Loaded;
}

void FieldFileStore::Refuse(std::string_view what, const std::string& path, std::string_view why) {
    RefuseAndKeep(what, path, why);
}

bool FieldFileStore::Write(std::string_view what, const std::string& path,
                           const std::vector<uint8_t>& bytes) {
    // The check comes first and short-circuits, so a listed path never reaches the file system.
    return MayWrite(what, path) && engine::FileSystem::WriteBytes(path, bytes);
}

bool FieldFileStore::WriteText(std::string_view what, const std::string& path, std::string_view text) {
    return MayWrite(what, path) && engine::FileSystem::WriteText(path, text);
}

bool FieldFileStore::Remove(std::string_view what, const std::string& path) {
    // A file already gone counts as removed, even when its path is listed, so this test comes
    // before MayWrite.
    if (!engine::FileSystem::Exists(path)) return true;
    // Deleting would lose the player's unreadable file just as overwriting would, so the same list
    // guards both.
    if (!MayWrite(what, path)) return false;
    if (engine::FileSystem::Delete(path)) return true;
    engine::Log::Error(engine::Str(what, " '", path, "' not removed"));
    return false;
}
