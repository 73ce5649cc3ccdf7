/*
 * Gives each distinct text a small number, its index in a list of stored strings, and a map finds
 * that number again from the text. Entries are not removed, so ids stay valid.
 */
#include "platform/core/Names.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {
struct NameTable {
    std::deque<std::string> texts{std::string()}; // deque: references stay valid as it grows
    std::unordered_map<std::string_view, NameId> ids{{std::string_view(), 0}};
};
NameTable& Table() {
    static NameTable t;
    return t;
}
} // namespace

NameId Names::Intern(std::string_view text) {
    NameTable& t = Table();
    auto it = t.ids.find(text);
    if (it != t.ids.end()) return it->second;
    t.texts.emplace_back(text);
    NameId id = static_cast<NameId>(t.texts.size() - 1);
    // The key must view the stored copy, since the caller's text may not outlive this call.
    t.ids.emplace(std::string_view(t.texts.back()), id);
    return id;
}

NameId Names::Lookup(std::string_view text, bool* found) {
    NameTable& t = Table();
    auto it = t.ids.find(text);
    if (found) *found = it != t.ids.end();
    return it == t.ids.end() ? 0 : it->second;
}

const std::string& Names::Text(NameId id) {
    NameTable& t = Table();
    // An unknown id reads as the empty string.
    return id < t.texts.size() ? t.texts[id] : t.texts[0];
}

} // namespace engine
