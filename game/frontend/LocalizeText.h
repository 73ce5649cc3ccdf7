#pragma once
// The on-screen texts of the current language.
//
// One string table per language ships as a resource ("stringtable/lang-en", "stringtable/lang-tr"), a
// UTF-8 text of key=text lines. The table is loaded once per process, from the start-up hook, and only
// read afterwards (main thread only). Any part of the game turns a key into text with GetValueFromKey at
// the moment it fills a label; a key the table lacks shows as itself, so a missing entry or a missing
// table leaves the game readable instead of blank.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Lets the table be searched with a string_view key without building a std::string per lookup.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using StringTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

class LocalizeText {
public:
    LocalizeText() = delete;

    // Resource path of the table: "stringtable/lang" until the load appends the language suffix.
    static inline std::string fileName = "stringtable/lang";
    // The loaded table; empty (no value) until a load succeeds.
    static inline std::optional<StringTable> keyValuePairs;

    // Picks the suffix from the device language ("-tr" for Turkish, "-en" for everything else), appends it
    // to fileName and installs the parsed table. A missing resource logs "INI file not found: <fileName>"
    // and installs nothing. Runs once per process: later calls do nothing, so the path never gets a
    // second suffix.
    static void GetTextFile();

    // Parses a whole table text. Lines end at line feeds; each line is trimmed (so CR LF reads as LF).
    // A line without "=" is ignored, there is no comment or section syntax. The key is the trimmed text
    // before the first "=", the text the trimmed piece between the first and the second "=" (anything
    // after a second "=" is dropped). Empty keys and empty texts are kept. When a key repeats, the first
    // entry wins: a later line cannot silently replace a text. A UTF-8 byte order mark at the start is
    // skipped. No side effects.
    static StringTable ParseINI(std::string_view iniText);

    // The text under key; the key itself when there is no such entry or no table.
    static std::string GetValueFromKey(std::string_view key);
    // The same lookup under its second name.
    static std::string GetValueFromStaticKey(std::string_view key);

    // A short message for the player (see ShowToast::Show).
    static void Showtoast(std::string_view message);

    // Back to the state before the start-up hook: no table, bare path, and GetTextFile may run again.
    static void ResetForTesting();

private:
    static inline bool loaded_ = false;
};
