#pragma once
// Tells the player, once, about saved files that could not be read: the field's files and the
// preferences are moved aside when they do not load (FileSystem::KeepAside) and the game goes on with
// defaults, which would otherwise look like a lost farm. One toast in the current language names each
// file and where it now lies.
#include <string>
#include <string_view>

class SavedFileNotice {
public:
    SavedFileNotice() = delete;

    // Seconds the message stays: long enough to read a file name.
    static constexpr float kSeconds = 8.0f;

    // Shows one toast for every file kept aside since the last call; nothing when there was none. Needs
    // the string table, so it runs from the start-up hook and from the field's start, never earlier.
    static void ShowPending();
    // The text for one file ("FarmingBaseTerrain_Crops.png could not be read ...").
    static std::string Text(std::string_view path, std::string_view keptAs);
};
