#pragma once
// UTF-8 to code points. Malformed input (stray continuation bytes, overlong forms, surrogates, truncated
// sequences) decodes to U+FFFD one byte at a time, so a bad byte costs one replacement glyph and never
// swallows the text after it.
#include <string>
#include <string_view>

namespace engine {

struct Utf8 {
    static constexpr char32_t kReplacement = 0xFFFD;
    // Decodes the code point at text[i] and moves i past it.
    static char32_t Next(std::string_view text, size_t& i);
    static std::u32string Decode(std::string_view text);
    static std::string Encode(char32_t c);
};

} // namespace engine
