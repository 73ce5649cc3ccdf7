/*
 * Follows text from UTF-8 bytes to drawn quads. Decoding turns bytes into code points, the baked
 * font atlas supplies a glyph for each, and LayoutText places those glyphs in a rectangle under a
 * set of layout settings. FittedFontSize and TextBounds answer for size and position without
 * drawing, so they are checked against what LayoutText reports. The last tests go through the
 * fixture's canvas, where a label's quads can be read from Overlay2D only after a Frame.
 * Rectangles have y growing upward, so yMax is the top edge.
 */
#include "UiFixture.h"

#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

using namespace engine;
using uitest::UiFixture;

namespace {

// Mixes six Turkish letters outside ASCII with commas and spaces. It has 33 code points, of which
// 4 are spaces, so a layout should place 29 glyphs; the commas count as visible.
const char* kSample = "Çiftlik, ağaç, şeker pancarı, İyi";

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string expected;
};
// googletest finds this by argument-dependent lookup and uses it to name the parameter in its
// output; without it the struct would be printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.what;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, CodePoints) {
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected) << GetParam().what;
}

// Malformed input gives one U+FFFD for each byte that cannot be used, and decoding resumes at the
// next byte. In ED A0 80 the A0 may not follow ED, so ED is replaced alone and the two leftover
// continuation bytes follow: three replacements. Literals such as "a\x80" "b" are split because a
// hex escape takes in every hex digit after it, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"ascii", "Iyi", U"Iyi"},
                      DecodeCase{"turkish lower", "çğıöşü", U"\u00E7\u011F\u0131\u00F6\u015F\u00FC"},
                      DecodeCase{"turkish upper", "ÇĞİÖŞÜ", U"\u00C7\u011E\u0130\u00D6\u015E\u00DC"},
                      DecodeCase{"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x9A\x9C", U"\u20AC\U0001F69C"},
                      DecodeCase{"stray continuation byte",
                                 "a\x80"
                                 "b",
                                 U"a\uFFFDb"},
                      DecodeCase{"truncated sequence at the end", "a\xC4", U"a\uFFFD"},
                      DecodeCase{"lead byte followed by ascii keeps the ascii",
                                 "\xC4"
                                 "b",
                                 U"\uFFFDb"},
                      DecodeCase{"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      DecodeCase{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}));

// The five characters cover each encoded length: one byte for a, two for U+00E7 and U+0130, three
// for U+20AC and four for U+1F69C.
TEST(Utf8, EncodeRoundTrips) {
    for (char32_t c : std::u32string(U"a\u00E7\u0130\u20AC\U0001F69C"))
        EXPECT_EQ(Utf8::Decode(Utf8::Encode(c)), std::u32string(1, c));
}

TEST(FontAtlas, HoldsEveryTurkishLetterInBothWeights) {
    for (auto font : {Font::Default(), Font::DefaultBold()}) {
        // A fatal check, since the lines below dereference the font.
        ASSERT_NE(font, nullptr) << "DejaVu Sans must be installed (fonts-dejavu-core)";
        for (char32_t c : Utf8::Decode("çğıöşüÇĞİÖŞÜ")) {
            EXPECT_TRUE(font->HasGlyph(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
            // Each letter has its own picture in the atlas, distinct from the fallback '?'.
            const Font::Glyph& g = font->GetGlyph(c);
            // Glyphs in an atlas may share a row or a column, so a letter counts as distinct from
            // the fallback when either its u0 or its v0 differs.
            const Font::Glyph& q = font->GetGlyph(U'?');
            EXPECT_TRUE(g.u0 != q.u0 || g.v0 != q.v0);
            // A glyph with no width would pass the lookup above and still draw nothing.
            EXPECT_GT(g.x1 - g.x0, 0);
        }
        EXPECT_FALSE(font->HasGlyph(U'\u4E2D')); // outside the baked set: drawn as '?'
    }
}

// y1 is the glyph's top edge, so comparing it with the undotted or dotted partner shows whether
// the dot was really baked in.
TEST(FontAtlas, DottedCapitalIHasItsDotAboveTheCapitalHeight) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->GetGlyph(U'\u0130').y1, font->GetGlyph(U'I').y1); // İ
    EXPECT_LT(font->GetGlyph(U'\u0131').y1, font->GetGlyph(U'i').y1); // ı has no dot
}

TEST(FontAtlas, MissingFileIsReportedNotFatal) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

TEST(TextLayout, PlacesOneGlyphPerVisibleLetterOfTheTurkishSample) {
    TextLayoutSettings s;
    s.fontSize = 40;
    s.wordWrap = false;
    // Wrapping is off and the rectangle is wide, so the whole sample stays on one line; the
    // left-to-right check below depends on that.
    std::vector<PlacedGlyph> g = LayoutText(kSample, s, {0, 0, 2000, 100});
    std::u32string visible;
    for (char32_t c : Utf8::Decode(kSample))
        if (c != U' ') visible += c;
    // Must be fatal: the loop below indexes visible by the glyph count.
    ASSERT_EQ(g.size(), visible.size());
    for (size_t i = 0; i < g.size(); ++i)
        EXPECT_EQ(g[i].character, visible[i]);
    // Left to right, and each letter is drawn from its own atlas cell (none fell back to '?').
    const Font::Glyph& q = Font::Default()->GetGlyph(U'?');
    for (size_t i = 1; i < g.size(); ++i)
        EXPECT_GT(g[i].x, g[i - 1].x);
    for (const PlacedGlyph& p : g)
        EXPECT_FALSE(p.u0 == q.u0 && p.v0 == q.v0);
}

struct AlignCase {
    TextAlignment alignment;
    // The expected column and row are written out by hand, so the test does not derive its answer
    // from the enum it is checking.
    int col, row; // 0 left/upper, 1 centre/middle, 2 right/lower
};
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "column " << c.col << " row " << c.row;
}

class TextAlignments : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignments, TextSitsWhereItsAlignmentSays) {
    TextLayoutSettings s;
    s.fontSize = 30;
    s.alignment = GetParam().alignment;
    Rect r{100, 100, 600, 300};
    Vector2 used;
    std::vector<PlacedGlyph> g = LayoutText("Hello", s, r, &used);
    ASSERT_FALSE(g.empty());
    // These are edges of the ink, not of the advances, which is why the checks below allow a few
    // pixels.
    float left = g.front().x, right = g.back().x + g.back().w;
    // Letters differ in height, so top and bottom are gathered over all glyphs, starting from
    // values any real glyph will replace.
    float bottom = 1e9f, top = -1e9f;
    for (auto& p : g) {
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y + p.h);
    }
    float mid = (left + right) / 2;
    // With this rectangle the left edge is at 100, the centre at 400 and the right edge at 700.
    switch (GetParam().col) {
    case 0:
        EXPECT_NEAR(left, r.x, 5);
        break;
    case 1:
        EXPECT_NEAR(mid, r.center().x, 5);
        break;
    default:
        EXPECT_NEAR(right, r.xMax(), 5);
        break;
    }
    // The tolerance is wider than for columns because a line is taller than its letters: "Hello"
    // has no descender, so its ink ends above the bottom of the line. Expected are a top near 400,
    // a middle near 250 or a bottom near 100.
    switch (GetParam().row) {
    case 0:
        EXPECT_NEAR(top, r.yMax(), 12);
        EXPECT_LE(top, r.yMax());
        break;
    case 1:
        EXPECT_NEAR((top + bottom) / 2, r.center().y, 10);
        break;
    default:
        EXPECT_NEAR(bottom, r.y, 12);
        EXPECT_GE(bottom, r.y - 1);
        break;
    }
}

// Crosses the three columns with the three rows, nine cases in all.
INSTANTIATE_TEST_SUITE_P(
    All, TextAlignments,
    ::testing::Values(AlignCase{TextAlignment::UpperLeft, 0, 0}, AlignCase{TextAlignment::UpperCenter, 1, 0},
                      AlignCase{TextAlignment::UpperRight, 2, 0}, AlignCase{TextAlignment::MiddleLeft, 0, 1},
                      AlignCase{TextAlignment::MiddleCenter, 1, 1},
                      AlignCase{TextAlignment::MiddleRight, 2, 1}, AlignCase{TextAlignment::LowerLeft, 0, 2},
                      AlignCase{TextAlignment::LowerCenter, 1, 2},
                      AlignCase{TextAlignment::LowerRight, 2, 2}));

TEST(TextLayout, WrapsAtSpacesWithinTheWidthAndBreaksOverlongWords) {
    TextLayoutSettings s;
    s.fontSize = 30;
    s.alignment = TextAlignment::UpperLeft;
    Rect r{0, 0, 200, 400};
    Vector2 used;
    // The font reports its line height at the size it was baked at; dividing by that size and
    // multiplying by 30 gives the height of one line in this test.
    const float line = Font::Default()->lineHeight() / Font::Default()->bakeSize() * 30;
    auto g = LayoutText("one two three four five six", s, r, &used);
    // At size 30 the allowance for overhanging ink is 3, so no glyph may end beyond 203.
    for (auto& p : g)
        EXPECT_LE(p.x + p.w, r.xMax() + 0.1f * s.fontSize);
    // used receives the size of the laid-out lines; every call that is given it overwrites it.
    EXPECT_GE(used.y, line * 3 - 0.01f) << "several lines";
    EXPECT_LE(used.x, 200.5f);

    // 28 letters without a space leave no place to wrap, so the line has to be broken inside the
    // word.
    auto longWord = LayoutText("Çiftlikçiftlikçiftlikçiftlik", s, {0, 0, 120, 400}, &used);
    // Lines are measured by advances; a glyph's ink may overhang its advance by a sliver.
    for (auto& p : longWord)
        EXPECT_LE(p.x + p.w, 120 + 0.1f * s.fontSize);
    EXPECT_GT(used.y, line * 2) << "the long word is broken over lines";

    s.wordWrap = false;
    LayoutText("one two three four five six", s, r, &used);
    EXPECT_GT(used.x, 200) << "without wrap the line overflows";
    // The newline at the end opens an empty third line, so the height is three lines although only
    // two hold a letter.
    LayoutText("a\nb\n", s, r, &used);
    EXPECT_NEAR(used.y, 3 * Font::Default()->lineHeight() / Font::Default()->bakeSize() * 30, 0.01f);
}

// Best fit: a message longer than its box (a refusal in a store's name line, a Turkish hint) takes the
// largest size that fits, wrapped where the label wraps; text that fits, and a label without best fit,
// keep their size; the floor is kept even where nothing fits.
TEST(TextLayout, BestFitShrinksTextIntoItsRectangleOnlyAsFarAsNeeded) {
    const std::string_view message = "Purchase failed: the delivery area is occupied";
    struct Case {
        const char* name;
        std::string_view text;
        bool wrap, bestFit;
        Rect rect;
        bool shrinks;
    };
    const Case cases[] = {
        {"fits as it is", "Plough", true, true, {0, 0, 520, 70}, false},
        {"wrapped to two lines", message, true, true, {0, 0, 520, 110}, true},
        {"one line", message, false, true, {0, 0, 520, 70}, true},
        {"without best fit", message, true, false, {0, 0, 520, 70}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutSettings s;
        s.fontSize = 42;
        s.wordWrap = c.wrap;
        s.bestFit = c.bestFit;
        const float size = FittedFontSize(c.text, s, c.rect);
        // s.fontSize is still 42 here, so the box fits only if TextBounds applies the best fit
        // itself.
        const Rect box = TextBounds(c.text, s, c.rect);
        if (!c.shrinks) {
            EXPECT_EQ(size, 42.0f);
            continue;
        }
        EXPECT_LT(size, 42.0f);
        EXPECT_LE(box.width, c.rect.width + 0.01f);
        EXPECT_LE(box.height, c.rect.height + 0.01f);
        // The largest that fits: a little larger does not.
        TextLayoutSettings larger = s;
        // With best fit left on, the larger size would be shrunk again and the probe would prove
        // nothing.
        larger.bestFit = false;
        // Half a unit is the precision asked of the search: a result further below the true limit
        // than that would still fit here and fail.
        larger.fontSize = size + 0.5f;
        const Rect over = TextBounds(c.text, larger, c.rect);
        EXPECT_TRUE(over.width > c.rect.width || over.height > c.rect.height);
        // The glyphs are laid out at that size: within the box.
        for (const PlacedGlyph& g : LayoutText(c.text, s, c.rect))
            EXPECT_TRUE(g.x >= box.x - 2 && g.x + g.w <= box.xMax() + 2) << static_cast<char>(g.character);
    }
    // A box of 60 by 20 cannot hold the message even at the minimum, so the result is exactly 20
    // and the text overflows.
    TextLayoutSettings floor;
    floor.fontSize = 42;
    floor.bestFit = true;
    floor.minFontSize = 20;
    EXPECT_EQ(FittedFontSize(message, floor, {0, 0, 60, 20}), 20.0f);
}

// The lines' rectangle sits where the alignment puts the text, inside a larger rectangle.
TEST(TextLayout, TextBoundsFollowTheAlignment) {
    TextLayoutSettings s;
    s.fontSize = 30;
    const Rect r{100, 100, 600, 300};
    Vector2 used;
    // Measured once, before the loop, because alignment moves the lines but must not change their
    // size.
    LayoutText("Hello", s, r, &used);
    for (TextAlignment a :
         {TextAlignment::UpperLeft, TextAlignment::MiddleCenter, TextAlignment::LowerRight}) {
        s.alignment = a;
        // This is the box of the lines, not of the ink, so it meets the edges within 0.01 where
        // the glyph test above needs several pixels.
        const Rect b = TextBounds("Hello", s, r);
        EXPECT_NEAR(b.width, used.x, 0.01f);
        EXPECT_NEAR(b.height, used.y, 0.01f);
        if (a == TextAlignment::UpperLeft) {
            EXPECT_NEAR(b.x, r.x, 0.01f);
            EXPECT_NEAR(b.yMax(), r.yMax(), 0.01f);
        } else if (a == TextAlignment::MiddleCenter) {
            EXPECT_NEAR(b.center().x, r.center().x, 0.01f);
            EXPECT_NEAR(b.center().y, r.center().y, 0.01f);
        } else {
            EXPECT_NEAR(b.xMax(), r.xMax(), 0.01f);
            EXPECT_NEAR(b.y, r.y, 0.01f);
        }
    }
}

TEST(TextLayout, RichTagsStyleAndUnknownTagsStayAsText) {
    TextLayoutSettings s;
    s.richText = true;
    s.color = Color::white();
    auto g = LayoutText("a<color=#FF0000>b</color>c<b>d</b><foo>", s, {0, 0, 1000, 100});
    // Four letters plus the five characters of <foo>, which is not a known tag; the recognised
    // tags leave no glyphs.
    ASSERT_EQ(g.size(), 9u); // a b c d < f o o >
    EXPECT_EQ(g[0].color, Color::white());
    EXPECT_EQ(g[1].color, Color::red());
    EXPECT_EQ(g[2].color, Color::white());
    // Compares the font object's address: the bold glyph must point to the shared bold font
    // itself.
    EXPECT_EQ(g[3].font, Font::DefaultBold().get());
    EXPECT_EQ(g[4].character, U'<');

    s.richText = false; // the plain UI text shows tags as typed
    auto plain = LayoutText("<b>x</b>", s, {0, 0, 1000, 100});
    // Three characters for the opening tag, one for x and four for the closing tag.
    EXPECT_EQ(plain.size(), 8u);
}

TEST_F(UiFixture, LabelsDrawTheirGlyphsFromTheAtlasInTheirColour) {
    TextLabel* rich =
        UIFactory::CreateLabel(root, "rich", "İyi", {0.5f, 0.5f}, {0, 0}, {400, 80}, 40, Color::green());
    UIText* plain = UIFactory::CreateText(root, "plain", "ok", {0.5f, 0.5f}, {0, -100}, {400, 80}, 40);
    EXPECT_TRUE(rich->richText);
    EXPECT_FALSE(plain->richText);
    EXPECT_FALSE(rich->raycastTarget);
    Frame();
    const auto& q = Overlay2D::Get().quads();
    // Three quads for the rich label and then two for the plain one, so indexes 0 to 2 below
    // belong to the rich label.
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].texture, Font::Default()->atlas());
    EXPECT_EQ(q[0].color, Color::green());
    Rect r = rich->rectTransform()->screenRect();
    // Tests the centre of each quad, since the ink at its edges may overhang.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(r.Contains({q[i].x + q[i].w / 2, q[i].y + q[i].h / 2}));
    EXPECT_GT(rich->preferredSize().x, 0);
}

TEST_F(UiFixture, LabelRedrawsWhenTextColourOrRectangleChange) {
    TextLabel* l = UIFactory::CreateLabel(root, "l", "ab", {0.5f, 0.5f}, {0, 0}, {400, 80}, 40);
    Frame();
    EXPECT_EQ(Overlay2D::Get().quads().size(), 2u);
    l->SetText("abc");
    Frame();
    EXPECT_EQ(Overlay2D::Get().quads().size(), 3u);
    l->SetColor(Color::red());
    Frame();
    EXPECT_EQ(Overlay2D::Get().quads()[0].color, Color::red());
    float x = Overlay2D::Get().quads()[0].x;
    // Position and alignment are plain fields with no setter call to announce the change, so the
    // label has to notice the new values by the next Frame.
    l->GetComponent<RectTransform>()->anchoredPosition = {100, 0};
    Frame();
    EXPECT_FLOAT_EQ(Overlay2D::Get().quads()[0].x, x + 100);
    l->alignment = TextAlignment::MiddleLeft;
    Frame();
    // The first glyph must move left from its shifted place, which holds only because the label
    // was not left-aligned before.
    EXPECT_LT(Overlay2D::Get().quads()[0].x, x + 100);
}

} // namespace
