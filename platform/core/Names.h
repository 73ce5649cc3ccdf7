#pragma once
// Interned strings for object names and tags: a scene object stores a 32-bit id, so a field of
// half a million crop objects named alike pays for the text once.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using NameId = uint32_t;

class Names {
public:
    // Id 0 is the empty string.
    static NameId Intern(std::string_view text);
    // Returns 0 if the text was never interned (so it cannot match any object).
    static NameId Lookup(std::string_view text, bool* found = nullptr);
    static const std::string& Text(NameId id);
};

} // namespace engine
