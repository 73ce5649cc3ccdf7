/*
 * Turns the files taken from the file system's kept-aside list into one localized toast, a line
 * per file, with folders stripped from the names.
 */
#include "game/frontend/SavedFileNotice.h"

#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "platform/core/FileSystem.h"
#include "platform/device/Device.h"

namespace {

std::string_view FileName(std::string_view path) {
    // "a/b.png" gives "b.png"; a path without a slash, or an empty one, comes back whole.
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void Replace(std::string& text, std::string_view mark, std::string_view by) {
    // Replaces the first mark only; a text lacking it, such as the bare key returned for a missing
    // entry, stays unchanged.
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), by);
}

} // namespace

std::string SavedFileNotice::Text(std::string_view path, std::string_view keptAs) {
    // An empty keptAs means there is no new name to tell, so the text is chosen by it.
    std::string text = LocalizeText::GetValueFromKey(keptAs.empty() ? TextKeys::savedFileUnreadable
                                                                    : TextKeys::savedFileKeptAside);
    Replace(text, "{file}", FileName(path));
    Replace(text, "{kept}", FileName(keptAs));
    return text;
}

void SavedFileNotice::ShowPending() {
    const auto kept = engine::FileSystem::TakeKeptAside();
    if (kept.empty()) return;
    // A toast replaces the one before it: every file goes into one message.
    std::string message;
    for (const auto& file : kept) {
        if (!message.empty()) message += '\n';
        message += Text(file.path, file.keptAs);
    }
    engine::Device::ShowToast(message, kSeconds);
}
