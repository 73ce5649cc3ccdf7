/*
 * Loads one language's key=text table into static storage and answers text lookups from it.
 * GetTextFile chooses the resource and reads it, ParseINI turns its text into the map, and
 * GetValueFromKey searches that map. Before the load, or after a failed one, a lookup hands back
 * the key it was given.
 */
#include "game/frontend/LocalizeText.h"

#include "game/specializations/ShowToast.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace {

constexpr std::string_view kBasePath = "stringtable/lang";
constexpr std::string_view kWhitespace = " \t\r\n\v\f";
// The shipped tables are tens of KB; a few MB leaves room for any language and refuses anything else.
constexpr size_t kMaxTableBytes = size_t(4) << 20;

// The result is a view into s, so it must not outlive the text behind it.
std::string_view Trim(std::string_view s) {
    size_t begin = s.find_first_not_of(kWhitespace);
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(kWhitespace);
    return s.substr(begin, end - begin + 1);
}

} // namespace

void LocalizeText::GetTextFile() {
    if (loaded_) return;
    // Set before the read, so a failed load counts as well and is not tried again.
    loaded_ = true;

    const bool turkish = engine::Device::systemLanguage() == engine::SystemLanguage::Turkish;
    fileName += turkish ? "-tr" : "-en";

    engine::ReadError error;
    std::optional<std::string> text = engine::Resources::LoadText(fileName, kMaxTableBytes, &error);
    if (!text) {
        // A table that is there but cannot be read (a folder in its place, too large) says why.
        engine::Log::Error(error.kind == engine::ReadError::Kind::Missing ? "INI file not found: " + fileName
                                                                          : error.message);
        return;
    }
    keyValuePairs = ParseINI(*text);
}

StringTable LocalizeText::ParseINI(std::string_view iniText) {
    StringTable table;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (iniText.starts_with(kBom)) iniText.remove_prefix(kBom.size());

    size_t pos = 0;
    while (pos <= iniText.size()) {
        size_t end = iniText.find('\n', pos);
        if (end == std::string_view::npos) end = iniText.size();
        std::string_view line = Trim(iniText.substr(pos, end - pos));
        // Without a final line feed, end is the text's size and this steps past it, ending the
        // loop: "a=b" gives end 3, pos 4.
        pos = end + 1;

        size_t eq = line.find('=');
        if (line.empty() || eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        std::string_view rest = line.substr(eq + 1);
        // With no second "=", find returns npos and substr keeps the whole rest; "k = a = b" gives
        // "a".
        std::string_view value = Trim(rest.substr(0, rest.find('=')));
        table.try_emplace(std::string(key), value);
    }
    return table;
}

std::string LocalizeText::GetValueFromKey(std::string_view key) {
    if (keyValuePairs) {
        auto it = keyValuePairs->find(key);
        if (it != keyValuePairs->end()) return it->second;
    }
    return std::string(key);
}

std::string LocalizeText::GetValueFromStaticKey(std::string_view key) {
    return GetValueFromKey(key);
}

void LocalizeText::Showtoast(std::string_view message) {
    ShowToast::Show(message);
}

void LocalizeText::ResetForTesting() {
    // Reset together with loaded_, or the next load would build "lang-en-en".
    fileName = std::string(kBasePath);
    keyValuePairs.reset();
    loaded_ = false;
}
