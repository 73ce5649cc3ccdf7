/*
 * Exercises the localisation code in four steps: parsing table text, looking keys up, choosing a
 * table file by device language, and showing toasts. The parser tests pass text straight to
 * ParseINI and compare the result, so they need no fixture. The lookup, loading and toast tests
 * run on LocalizeFixture, because the loaded table, its path and the language override are static
 * state that would leak from one test into the next. Where a table is loaded from disk, the
 * resources folder and the language must be set before GetTextFile; lookups then read the table it
 * left behind.
 */
#include "LocalizeFixture.h"

#include "game/frontend/LocalizeText.h"
#include "game/specializations/ShowToast.h"
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Sorted copy, so a failing case prints the whole parsed table readably.
std::map<std::string, std::string> Sorted(const StringTable& t) {
    return {t.begin(), t.end()};
}
using Entries = std::map<std::string, std::string>;

// One row of the parser table; the expected entries are the whole result, so an entry too many
// fails just as a missing one does.
struct ParseCase {
    const char* what;
    // A plain C string: a zero byte inside a case would cut its text short.
    const char* text;
    Entries expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class ParseINI : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseINI, Yields) {
    EXPECT_EQ(Sorted(LocalizeText::ParseINI(GetParam().text)), GetParam().expected);
}

// A line becomes an entry when it holds an equals sign; that is why a remark without one vanishes
// and a remark with one does not. For "a=1\rb=2" there is no line feed, so it is a single line:
// the key is "a", the text starts after the first sign and stops at the second, leaving "1\rb". In
// the byte order mark case the hex escape ends because "t" is no hex digit; a key starting with a
// to f would be swallowed by it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseINI,
    ::testing::Values(
        ParseCase{"plain entry", "a=b", {{"a", "b"}}},
        ParseCase{"blanks around key, sign and text", "  \tkey \t=\t  some text  \t", {{"key", "some text"}}},
        ParseCase{"inner blanks kept", "two words = stay  as  typed", {{"two words", "stay  as  typed"}}},
        ParseCase{"second equals sign ends the text", "a=b=c", {{"a", "b"}}},
        ParseCase{"second equals sign with blanks", "a = b = c = d", {{"a", "b"}}},
        ParseCase{"section line is no entry", "[Section]", {}},
        ParseCase{"remark line is no entry", "; remark", {}},
        ParseCase{"remark with equals sign is an entry", "; remark = x", {{"; remark", "x"}}},
        ParseCase{"empty text kept", "abc=", {{"abc", ""}}},
        ParseCase{"empty key kept", "=abc", {{"", "abc"}}}, ParseCase{"equals sign alone", " = ", {{"", ""}}},
        ParseCase{"empty and blank lines", "\n\n   \n\t\na=1\n\n", {{"a", "1"}}},
        ParseCase{"no final line feed", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        ParseCase{"empty text", "", {}},
        ParseCase{"lone carriage returns do not end lines", "a=1\rb=2", {{"a", "1\rb"}}},
        ParseCase{"first of a repeated key wins", "k=first\nk=second\n", {{"k", "first"}}},
        ParseCase{"byte order mark skipped", "\xEF\xBB\xBFtext_Select=Buy", {{"text_Select", "Buy"}}},
        ParseCase{
            "letter case tells keys apart", "Key=upper\nkey=lower", {{"Key", "upper"}, {"key", "lower"}}},
        ParseCase{"UTF-8 texts untouched",
                  "text_Plow=Pulluk\ntext_Quit=Çıkış İğüşö",
                  {{"text_Plow", "Pulluk"}, {"text_Quit", "Çıkış İğüşö"}}}));

// Covers entries, a remark, a section, a blank line and an empty text in one go, so that a
// carriage return left at the end of any kind of line would show up as a difference.
TEST(ParseINILineEnds, CrLfParsesLikeLf) {
    const std::string lf =
        "; header\nalpha = one\n\nbeta=two=three\n[Section]\nempty=\n  gamma =  three words \n";
    std::string crlf;
    // Puts a carriage return before each line feed, so "a\nb" becomes "a\r\nb".
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    StringTable fromLf = LocalizeText::ParseINI(lf);
    EXPECT_EQ(Sorted(LocalizeText::ParseINI(crlf)), Sorted(fromLf));
    // The comparison above would also pass if both parses were wrong in the same way; fixed
    // entries rule that out.
    EXPECT_EQ(Sorted(fromLf),
              (Entries{{"alpha", "one"}, {"beta", "two"}, {"empty", ""}, {"gamma", "three words"}}));
}

using Lookup = LocalizeFixture;

TEST_F(Lookup, ReturnsTextOrTheKeyItself) {
    // Filling the holder directly keeps files and the device language out of this test.
    LocalizeText::keyValuePairs = LocalizeText::ParseINI("text_Select=Buy\nabc=\nKey=upper\n");
    EXPECT_EQ(LocalizeText::GetValueFromKey("text_Select"), "Buy");
    EXPECT_EQ(LocalizeText::GetValueFromKey("abc"), "") << "an empty text is a text, not a missing entry";
    EXPECT_EQ(LocalizeText::GetValueFromKey("missing_key"), "missing_key");
    EXPECT_EQ(LocalizeText::GetValueFromKey("key"), "key") << "keys are case-sensitive";
    EXPECT_EQ(LocalizeText::GetValueFromKey("KEY"), "KEY");
    EXPECT_EQ(LocalizeText::GetValueFromKey("Key"), "upper");
    // No entry has an empty key here, so the missing-key rule hands back the key, which is itself
    // empty.
    EXPECT_EQ(LocalizeText::GetValueFromKey(""), "");
    // The second name does the same lookup.
    EXPECT_EQ(LocalizeText::GetValueFromStaticKey("text_Select"), "Buy");
    EXPECT_EQ(LocalizeText::GetValueFromStaticKey("abc"), "");
    EXPECT_EQ(LocalizeText::GetValueFromStaticKey("missing_key"), "missing_key");
}

TEST_F(Lookup, WithoutATableEveryKeyShowsAsItself) {
    // The holder is an optional: no table loaded is a different state from a loaded table without
    // entries, and lookups must cope with both.
    ASSERT_FALSE(LocalizeText::keyValuePairs.has_value());
    EXPECT_EQ(LocalizeText::GetValueFromKey("text_Select"), "text_Select");
    EXPECT_EQ(LocalizeText::GetValueFromStaticKey("text_On"), "text_On");
    EXPECT_EQ(LocalizeText::GetValueFromKey(""), "");
    EXPECT_TRUE(errors.empty()) << "a missing entry is not an error";
}

struct LanguageCase {
    const char* language; // what the device reports (the --lang option's form)
    const char* suffix;
    const char* greeting;
};
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.language;
}

// LocalizeFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LoadTable : public LocalizeFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LoadTable, PicksTheTableOfTheDeviceLanguage) {
    // The German table exists and has its own greeting, so a loader that picked it would show
    // "Hallo" instead of the expected English text.
    UseResources({{"lang-en", "greeting=Hello\n"},
                  {"lang-tr", "greeting=Merhaba\n"},
                  {"lang-de", "greeting=Hallo\n"}});
    engine::Device::SetLanguageOverride(GetParam().language);

    LocalizeText::GetTextFile();

    // The path is relative to the resources folder and carries no extension: for "tr_TR.UTF-8" it
    // is "stringtable/lang" plus "-tr".
    EXPECT_EQ(LocalizeText::fileName, std::string("stringtable/lang") + GetParam().suffix);
    EXPECT_EQ(LocalizeText::GetValueFromKey("greeting"), GetParam().greeting);
    EXPECT_TRUE(errors.empty());
}

// Only Turkish has its own table; every other language, German and unknown codes included, reads English.
INSTANTIATE_TEST_SUITE_P(Languages, LoadTable,
                         ::testing::Values(LanguageCase{"tr", "-tr", "Merhaba"},
                                           LanguageCase{"tr_TR.UTF-8", "-tr", "Merhaba"},
                                           LanguageCase{"en_GB.UTF-8", "-en", "Hello"},
                                           LanguageCase{"de_DE.UTF-8", "-en", "Hello"},
                                           LanguageCase{"xx", "-en", "Hello"},
                                           LanguageCase{"C", "-en", "Hello"}));

TEST_F(Lookup, MissingTableLogsItsPathAndLeavesKeys) {
    UseResources({{"lang-en", "greeting=Hello\n"}}); // English only: the Turkish table is missing
    engine::Device::SetLanguageOverride("tr");

    LocalizeText::GetTextFile();

    // Stops the test here if nothing was logged, since the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "INI file not found: stringtable/lang-tr");
    EXPECT_FALSE(LocalizeText::keyValuePairs.has_value()) << "no silent fallback to another language";
    EXPECT_EQ(LocalizeText::GetValueFromKey("greeting"), "greeting");
}

TEST_F(Lookup, TableLoadsOnlyOncePerProcess) {
    UseResources({{"lang-en", "greeting=Hello\n"}, {"lang-tr", "greeting=Merhaba\n"}});
    engine::Device::SetLanguageOverride("en");
    LocalizeText::GetTextFile();
    // A language change while the game runs waits for the next launch, and the path keeps one suffix.
    engine::Device::SetLanguageOverride("tr");
    // With a table already held, this call must change nothing. Loading again would turn the
    // greeting into "Merhaba", and adding a second suffix would give "stringtable/lang-en-tr".
    LocalizeText::GetTextFile();
    EXPECT_EQ(LocalizeText::fileName, "stringtable/lang-en");
    EXPECT_EQ(LocalizeText::GetValueFromKey("greeting"), "Hello");
}

TEST_F(Lookup, ToastsReachTheOverlayForAboutTwoSeconds) {
    LocalizeText::Showtoast("first");
    // Must be fatal: calling back() on an empty list is undefined behaviour.
    ASSERT_EQ(engine::Device::toasts().size(), 1u);
    EXPECT_EQ(engine::Device::toasts().back().text, "first");
    // No frame has run since the toast was shown, so its full duration is still left.
    EXPECT_FLOAT_EQ(engine::Device::toasts().back().remaining, ShowToast::kShortDuration);

    // Goes through the other entry point on purpose; both feed the same list, whose size stays at
    // one.
    ShowToast::Show("Oyun kaydedildi");
    ASSERT_EQ(engine::Device::toasts().size(), 1u) << "a newer toast replaces the one on screen";
    EXPECT_EQ(engine::Device::toasts().back().text, "Oyun kaydedildi");
    EXPECT_TRUE(errors.empty());
}

} // namespace
