/*
 * Checks the shipped lang-en and lang-tr tables at three levels. The raw file text is tested line
 * by line, then the tables that LocalizeText::ParseINI makes from it are compared with each other
 * and with the keys in TextKeys::all. The last test sets a resources folder and a device language
 * and lets LocalizeText load the table itself, so it also covers finding the file.
 */
#include "LocalizeFixture.h"

#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Base names only; ReadShipped adds the folder and the .ini ending.
const char* const kLanguages[] = {"lang-en", "lang-tr"};

// A file that cannot be read comes back as an empty string, which WellFormed stops on before it
// looks at the content.
std::string ReadShipped(std::string_view name) {
    std::optional<std::string> text = engine::FileSystem::ReadText(
        std::string(FARM_TEST_RESOURCES) + "/stringtable/" + std::string(name) + ".ini");
    return text.value_or("");
}

// Splits at line feeds and leaves them out. The loop still runs when pos equals the size, so "a\n"
// gives "a" and then an empty line, and an empty text gives one empty line. The views point into
// the caller's text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos <= text.size()) {
        // The minimum turns npos into the text's size: a last line without a line feed ends there,
        // and pos then moves past the size and stops the loop.
        size_t end = std::min(text.find('\n', pos), text.size());
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The ordered set matters: std::set_difference below needs both ranges sorted.
std::set<std::string> Keys(const StringTable& t) {
    std::set<std::string> keys;
    for (const auto& [k, v] : t)
        keys.insert(k);
    return keys;
}

TEST(ShippedTables, WellFormed) {
    for (const char* name : kLanguages) {
        SCOPED_TRACE(name);
        std::string text = ReadShipped(name);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find('\r'), std::string::npos) << "line feeds only";
        EXPECT_FALSE(std::string_view(text).starts_with("\xEF\xBB\xBF")) << "no byte order mark";

        // Valid UTF-8 throughout: a bad byte would show as a replacement glyph.
        std::u32string decoded = engine::Utf8::Decode(text);
        EXPECT_EQ(std::count(decoded.begin(), decoded.end(), engine::Utf8::kReplacement), 0);

        size_t entryLines = 0;
        for (std::string_view line : Lines(text)) {
            size_t signs = std::count(line.begin(), line.end(), '=');
            // Lines without a sign, such as blank ones, are no entries and escape the checks
            // below.
            if (signs == 0) continue;
            ++entryLines;
            // A second "=" would cut the text short; a remark with "=" would become a stray entry.
            EXPECT_EQ(signs, 1u) << line;
            EXPECT_TRUE(line.starts_with("text_")) << line;
        }
        // The parsed table holds a key once, so three entry lines of which two share a key give a
        // table of 2 against 3 counted lines.
        StringTable table = LocalizeText::ParseINI(text);
        EXPECT_EQ(table.size(), entryLines) << "a key is repeated";
        for (const auto& [key, value] : table)
            EXPECT_FALSE(value.empty()) << key << " has no text";
    }
}

TEST(ShippedTables, HoldTheSameKeys) {
    std::set<std::string> english = Keys(LocalizeText::ParseINI(ReadShipped("lang-en")));
    std::set<std::string> turkish = Keys(LocalizeText::ParseINI(ReadShipped("lang-tr")));
    // The difference is taken in both directions, because each one finds only the keys its first
    // set has extra. Collecting the names instead of comparing the sets lets the failure message
    // list them.
    std::vector<std::string> onlyEnglish, onlyTurkish;
    std::set_difference(english.begin(), english.end(), turkish.begin(), turkish.end(),
                        std::back_inserter(onlyEnglish));
    std::set_difference(turkish.begin(), turkish.end(), english.begin(), english.end(),
                        std::back_inserter(onlyTurkish));
    EXPECT_TRUE(onlyEnglish.empty()) << "missing in lang-tr: " << ::testing::PrintToString(onlyEnglish);
    EXPECT_TRUE(onlyTurkish.empty()) << "missing in lang-en: " << ::testing::PrintToString(onlyTurkish);
}

// Looks from the game's side: two tables that lack the same key would agree with each other and
// still fail here. The second loop guards TextKeys::all itself, since a key dropped from that list
// would no longer be looked up in the tables.
TEST(ShippedTables, HoldEveryKeyTheGameUses) {
    for (const char* name : kLanguages) {
        SCOPED_TRACE(name);
        StringTable table = LocalizeText::ParseINI(ReadShipped(name));
        for (std::string_view key : TextKeys::all)
            EXPECT_TRUE(table.contains(key)) << key;
    }
    // The keys the store, the loading screen and the settings ask for by name.
    for (std::string_view key :
         {"text_Select", "text_purchaseSuccesfull", "text_purchaseFailure", "text_loading",
          "text_loadingPleaseWait", "text_loadingLongWait", "text_VeryLow", "text_Low", "text_Medium",
          "text_High", "text_VeryHigh", "text_On", "text_Off"})
        EXPECT_NE(std::find(TextKeys::all.begin(), TextKeys::all.end(), key), TextKeys::all.end()) << key;
}

TEST(ShippedTables, TurkishTableIsTranslated) {
    StringTable english = LocalizeText::ParseINI(ReadShipped("lang-en"));
    StringTable turkish = LocalizeText::ParseINI(ReadShipped("lang-tr"));
    // A few texts whose translation needs the Turkish letters; a table saved in a legacy code page or
    // copied from English fails here.
    EXPECT_EQ(turkish["text_loading"], "Yükleniyor...");
    EXPECT_EQ(turkish["text_On"], "Açık");
    EXPECT_EQ(turkish["text_Quit"], "Çıkış");
    EXPECT_EQ(english["text_loading"], "Loading...");
    size_t same = 0;
    for (const auto& [key, value] : english)
        same += turkish[key] == value;
    // Some texts may rightly be equal in both languages, so under a tenth is allowed. The division
    // drops the remainder: with 125 entries the limit is 12, and at most 11 may match.
    EXPECT_LT(same, english.size() / 10) << "most texts should differ between the languages";
}

using ShippedLoad = LocalizeFixture;

// Through the real loader: the extensionless resource path finds the shipped .ini files.
TEST_F(ShippedLoad, StartUpLoadFindsTheShippedTable) {
    struct Case {
        const char* language;
        const char* loading;
    };
    for (Case c : {Case{"en_US.UTF-8", "Loading..."}, Case{"tr_TR.UTF-8", "Yükleniyor..."}}) {
        SCOPED_TRACE(c.language);
        // Each pass starts from a reset, so the table of the first language cannot answer for the
        // second. Folder and language are set after it and before GetTextFile, which has to find
        // both in place.
        LocalizeText::ResetForTesting();
        engine::ApplicationPaths::SetResourcesFolder(FARM_TEST_RESOURCES);
        engine::Device::SetLanguageOverride(c.language);
        LocalizeText::GetTextFile();
        EXPECT_EQ(LocalizeText::GetValueFromKey(TextKeys::loading), c.loading);
    }
    // Checked once after the loop, so an error collected in either pass fails the test.
    EXPECT_TRUE(errors.empty());
}

} // namespace
