/*
 * Turns UTF-8 text into coloured glyph rectangles and sends them to the 2D overlay. Style flattens
 * text and tags into a list of characters that carry their own look; LayAtSize breaks that list
 * into lines, measures them and, if asked, places glyphs. Lay sits on top and, for best fit, first
 * has Fitted search for a size with measuring passes. The passes share one set of per-thread
 * lists, which the next pass on that thread overwrites, so results leave only through the caller's
 * glyph list and size. TextGraphic adds a cache in front, so drawing an unchanged label goes
 * straight to SubmitGlyphs.
 */
#include "platform/ui/Text.h"

#include "platform/render/Overlay2D.h"
#include "platform/ui/Utf8.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

struct StyledChar {
    char32_t c;
    Color color;
    bool bold;
    float size;
};

// Leaves out untouched on failure, so the caller can go on to try the text as a colour name.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    for (char ch : hex) {
        int d;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            return false;
        // Eight digits fill the 32 bits exactly; the length check above keeps this from
        // overflowing.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // Six digits carry no alpha, so they move up a byte and become opaque: FF8000 turns into
    // FF8000FF.
    if (hex.size() == 6) v = (v << 8) | 0xFF;
    out = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
           (v & 0xFF) / 255.0f};
    return true;
}

// The match is exact and case-sensitive: "red" is found, "Red" is not and its tag stays as text.
bool NamedColor(std::string_view name, Color& out) {
    struct N {
        const char* n;
        Color c;
    };
    static const N names[] = {{"white", Color::white()}, {"black", Color::black()},
                              {"red", Color::red()},     {"green", Color::green()},
                              {"blue", Color::blue()},   {"yellow", Color{1, 0.92f, 0.016f, 1}},
                              {"grey", Color::gray()},   {"gray", Color::gray()}};
    for (const N& n : names)
        if (name == n.n) {
            out = n.c;
            return true;
        }
    return false;
}

struct Line {
    size_t begin, end; // into the styled characters, end exclusive, trailing spaces trimmed
    float width;
    float height; // tallest size on the line times line height factor
    // From the line's top down to its baseline. Line spacing does not scale it, so extra spacing
    // opens up below the baseline.
    float ascent;
};

// The working lists of a layout, kept from one layout to the next (clear() keeps their capacity), so
// that laying out again, as a changing read-out does, allocates nothing once they have grown. One per
// thread: a layout calls nothing that lays out again.
struct Scratch {
    std::vector<StyledChar> chars;
    std::vector<Line> lines;
    std::vector<Color> colors;
    std::vector<float> sizes;
};
Scratch& ScratchLists() {
    thread_local Scratch s;
    return s;
}

// Splits text into styled characters, applying the rich-text tags when asked. A tag that is not one of
// ours is kept as text, so a stray '<' in a translation shows as typed.
void Style(std::string_view text, const TextLayoutSettings& s, Scratch& scratch) {
    std::vector<StyledChar>& out = scratch.chars;
    std::vector<Color>& colors = scratch.colors;
    std::vector<float>& sizes = scratch.sizes;
    out.clear();
    // The first entry of both stacks is the label's own style. Closing tags stop short of popping
    // it, so back() is valid throughout.
    colors.assign(1, s.color);
    sizes.assign(1, s.fontSize);
    // A depth rather than a flag, so tags nest: in <b><b>x</b>y</b> the y is still bold.
    int boldDepth = s.fontStyle == FontStyle::Bold ? 1 : 0;
    size_t i = 0;
    while (i < text.size()) {
        if (s.richText && text[i] == '<') {
            // In "a < b <b>c" the first '<' pairs with the only '>' and gives the unknown tag " b
            // <b". Just that '<' is then kept as text and the scan moves on by one character, so
            // the real <b> is still found.
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b")
                    ++boldDepth;
                else if (tag == "/b") {
                    if (boldDepth > 0) --boldDepth;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag.substr(0, 6) == "color=") {
                    std::string_view v = tag.substr(6);
                    // "red" in quotes becomes red. The size test keeps a lone quote from wrapping
                    // size() - 2 round; it leaves an empty value, which matches no colour.
                    if (!v.empty() && (v.front() == '"' || v.front() == '\''))
                        v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
                    Color c;
                    if (!v.empty() && v.front() == '#' && ParseHexColor(v.substr(1), c))
                        colors.push_back(c);
                    else if (NamedColor(v, c))
                        colors.push_back(c);
                    else
                        known = false;
                } else if (tag.substr(0, 5) == "size=") {
                    // strtof needs a terminated string, which a view into the text is not, hence
                    // the copy.
                    std::string v(tag.substr(5));
                    char* end = nullptr;
                    float f = std::strtof(v.c_str(), &end);
                    // Text after the number is ignored, so size=20px means 20; zero and negative
                    // sizes make the tag unknown.
                    if (end && end != v.c_str() && f > 0)
                        sizes.push_back(f);
                    else
                        known = false;
                } else
                    known = false;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Decodes one code point and moves i past it; the loop relies on this to advance over
        // ordinary text.
        char32_t c = Utf8::Next(text, i);
        out.push_back({c, colors.back(), boldDepth > 0, sizes.back()});
    }
}

const Font* FontFor(bool bold) {
    // Looked up once and kept as raw pointers, so the default fonts have to outlive every layout.
    // A font that is null at the first call stays null.
    static const Font* regular = Font::Default().get();
    static const Font* boldFont = Font::DefaultBold().get();
    return bold ? boldFont : regular;
}

float Advance(const StyledChar& a, const StyledChar* next) {
    const Font* f = FontFor(a.bold);
    // Glyph metrics are in bake-size units: an advance of 32 baked at 64 becomes 8 at size 16.
    // Kerning applies only between neighbours of the same weight, since a pair across two fonts
    // has no common table.
    float k = a.size / f->bakeSize();
    float adv = f->GetGlyph(a.c).advance;
    if (next && next->bold == a.bold) adv += f->Kerning(a.c, next->c);
    return adv * k;
}

// Glyphs go to out when it is given; without it the text is only measured. Lays out at s.fontSize.
void LayAtSize(std::string_view utf8, const TextLayoutSettings& s, const Rect& rect,
               std::vector<PlacedGlyph>* out, Vector2* usedSize) {
    // Results are reset before the early returns, so a missing font or empty text yields no glyphs
    // and zero size, not leftovers.
    if (out) out->clear();
    if (usedSize) *usedSize = {0, 0};
    if (!FontFor(false)) return;
    Scratch& scratch = ScratchLists();
    Style(utf8, s, scratch);
    const std::vector<StyledChar>& chars = scratch.chars;
    // Also reached by text that consists of nothing but known tags.
    if (chars.empty()) return;

    // Break into lines: at '\n' always, and at the last space before the width runs out when wrapping;
    // a word wider than the whole rectangle is broken between characters.
    std::vector<Line>& lines = scratch.lines;
    lines.clear();
    const size_t n = chars.size();
    const float maxWidth = rect.width;
    // The last character gets no kerning towards the one after the range, as that one stands on
    // another line or was trimmed.
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t k = b; k < e; ++k)
            w += Advance(chars[k], k + 1 < e ? &chars[k + 1] : nullptr);
        return w;
    };
    size_t start = 0;
    bool more = true;
    // Each pass makes one line, and the pass that reaches the end without a break is the last.
    // Text ending in '\n' therefore gets a final empty line: "a\n" is two lines high.
    while (more) {
        float width = 0;
        size_t lastSpace = SIZE_MAX;
        size_t end = n, next = n;
        bool broke = false;
        for (size_t i = start; i < n; ++i) {
            if (chars[i].c == U'\n') {
                end = i;
                next = i + 1;
                broke = true;
                break;
            }
            float adv = Advance(chars[i], i + 1 < n ? &chars[i + 1] : nullptr);
            // With i > start a line takes at least one character, so the loop ends even in a
            // rectangle narrower than a glyph. A space does not cause a break; it may hang over
            // the edge and is trimmed below. With characters 10 wide and a width of 35, "aa bb"
            // reaches 40 at the first b and breaks at the space.
            if (s.wordWrap && i > start && chars[i].c != U' ' && width + adv > maxWidth + 0.01f) {
                if (lastSpace != SIZE_MAX) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = i;
                    next = i;
                }
                broke = true;
                break;
            }
            if (chars[i].c == U' ') lastSpace = i;
            width += adv;
        }
        if (!broke) more = false;
        size_t e = end;
        // Without this trim, centred and right-aligned lines would be shifted by spaces nobody
        // sees.
        while (e > start && chars[e - 1].c == U' ')
            --e;
        float tallest = 0;
        for (size_t k = start; k < end; ++k)
            tallest = std::max(tallest, chars[k].size);
        // An empty line takes the size of the newline that ends it; one at the very end of the
        // text has no character left and uses the base size.
        if (tallest == 0) tallest = start < n ? chars[start].size : s.fontSize;
        // Line metrics come from the regular font even for bold text, so bold words do not change
        // the line distance.
        const Font* f = FontFor(false);
        lines.push_back({start, e, widthOf(start, e),
                         f->lineHeight() / f->bakeSize() * tallest * s.lineSpacing,
                         f->ascent() / f->bakeSize() * tallest});
        start = next;
    }

    float total = 0, widest = 0;
    for (const Line& l : lines) {
        total += l.height;
        widest = std::max(widest, l.width);
    }
    if (usedSize) *usedSize = {widest, total};
    if (!out) return;

    // Depends on the order of TextAlignment: MiddleRight is 5, so column 5 % 3 = 2 and row 5 / 3 =
    // 1. TextBounds decodes it the same way.
    int col = static_cast<int>(s.alignment) % 3; // 0 left, 1 centre, 2 right
    int row = static_cast<int>(s.alignment) / 3; // 0 upper, 1 middle, 2 lower
    // The y axis points up. For the middle row with y -50, height 100 and lines totalling 40, top
    // is 20 and the text runs down to -20; taller text sticks out equally above and below.
    float top;
    if (row == 0)
        top = rect.yMax();
    else if (row == 1)
        top = rect.y + (rect.height + total) * 0.5f;
    else
        top = rect.y + total;

    float pen_y = top;
    for (const Line& l : lines) {
        float baseline = pen_y - l.ascent;
        float x =
            col == 0 ? rect.x : (col == 1 ? rect.x + (rect.width - l.width) * 0.5f : rect.xMax() - l.width);
        for (size_t k = l.begin; k < l.end; ++k) {
            const StyledChar& sc = chars[k];
            const Font* f = FontFor(sc.bold);
            float scale = sc.size / f->bakeSize();
            const Font::Glyph& g = f->GetGlyph(sc.c);
            // Characters without a visible box get no quad, but the pen still advances past them
            // below.
            if (sc.c != U' ' && sc.c != U'\t' && sc.c != 0xA0 && g.x1 > g.x0) {
                out->push_back({sc.c, x + g.x0 * scale, baseline + g.y0 * scale, (g.x1 - g.x0) * scale,
                                (g.y1 - g.y0) * scale, g.u0, g.v0, g.u1, g.v1, sc.color, f});
            }
            x += Advance(sc, k + 1 < l.end ? &chars[k + 1] : nullptr);
        }
        pen_y -= l.height;
    }
}

// The same 0.01 slack as in wrapping, so a line accepted there is not refused here over rounding.
bool Fits(Vector2 used, const Rect& rect) {
    return used.x <= rect.width + 0.01f && used.y <= rect.height + 0.01f;
}

// The settings a layout really uses: best fit settled into the font size.
TextLayoutSettings Fitted(std::string_view utf8, const TextLayoutSettings& s, const Rect& rect) {
    TextLayoutSettings f = s;
    f.bestFit = false;
    // With no room between minimum and full size there is nothing to search, and fontSize stands.
    if (!s.bestFit || s.minFontSize >= s.fontSize) return f;
    Vector2 used;
    LayAtSize(utf8, f, rect, nullptr, &used);
    if (Fits(used, rect)) return f;
    // The largest size that fits, to a tenth of a unit: wrapping makes the fit step, not smooth.
    float lo = s.minFontSize, hi = s.fontSize;
    // lo is the minimum or a size that has fitted, hi one that has not. From 12 to 36 it takes
    // eight halvings to get under 0.1. Sizes set by <size=N> tags are absolute and do not shrink
    // with it.
    while (hi - lo > 0.1f) {
        f.fontSize = (lo + hi) * 0.5f;
        LayAtSize(utf8, f, rect, nullptr, &used);
        (Fits(used, rect) ? lo : hi) = f.fontSize;
    }
    // The minimum itself is not tried, so the text may still overflow when nothing larger fits.
    f.fontSize = lo;
    return f;
}

void Lay(std::string_view utf8, const TextLayoutSettings& s, const Rect& rect, std::vector<PlacedGlyph>* out,
         Vector2* usedSize) {
    if (!s.bestFit) {
        LayAtSize(utf8, s, rect, out, usedSize);
        return;
    }
    // The search only measures; this last pass fills out. Fitted has returned before it starts, so
    // the shared lists are free again.
    LayAtSize(utf8, Fitted(utf8, s, rect), rect, out, usedSize);
}

} // namespace

float FittedFontSize(std::string_view utf8, const TextLayoutSettings& settings, const Rect& rect) {
    return Fitted(utf8, settings, rect).fontSize;
}

// Repeats the placement arithmetic of LayAtSize, and the two must change together. For lower right
// in a rectangle from -50 to 50 with text 30 by 20, x is 20 and y is -50.
Rect TextBounds(std::string_view utf8, const TextLayoutSettings& settings, const Rect& rect) {
    Vector2 used;
    Lay(utf8, settings, rect, nullptr, &used);
    const int col = static_cast<int>(settings.alignment) % 3; // as the layout places its lines
    const int row = static_cast<int>(settings.alignment) / 3;
    const float x =
        col == 0 ? rect.x : (col == 1 ? rect.x + (rect.width - used.x) * 0.5f : rect.xMax() - used.x);
    const float top =
        row == 0 ? rect.yMax() : (row == 1 ? rect.y + (rect.height + used.y) * 0.5f : rect.y + used.y);
    return {x, top - used.y, used.x, used.y};
}

std::vector<PlacedGlyph> LayoutText(std::string_view utf8, const TextLayoutSettings& s, const Rect& rect,
                                    Vector2* usedSize) {
    std::vector<PlacedGlyph> out;
    Lay(utf8, s, rect, &out, usedSize);
    return out;
}

void LayoutText(std::string_view utf8, const TextLayoutSettings& s, const Rect& rect,
                std::vector<PlacedGlyph>& out, Vector2* usedSize) {
    Lay(utf8, s, rect, &out, usedSize);
}

// Layout compares these settings to decide whether its cache holds, so whatever affects placement
// or glyph colour has to be copied here. The tint is left out because it is applied at submission.
TextLayoutSettings TextGraphic::settings() const {
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wordWrap = wordWrap;
    s.richText = richText;
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.color = color_;
    s.bestFit = bestFit;
    s.minFontSize = minFontSize;
    return s;
}

float TextGraphic::drawnFontSize() const {
    return FittedFontSize(text_, settings(), RectTransform::LayoutOf(gameObject()).local);
}

Rect TextGraphic::textRect() const {
    return TextBounds(text_, settings(), RectTransform::LayoutOf(gameObject()).local);
}

// Measured within the current rectangle: with word wrap the height depends on its present width,
// and with best fit the size is that of the shrunk text.
Vector2 TextGraphic::preferredSize() const {
    Vector2 size;
    Rect r = RectTransform::LayoutOf(gameObject()).local;
    Lay(text_, settings(), r, nullptr, &size);
    return size;
}

// The returned list is the cache itself and is refilled in place by the next call that finds a
// difference.
const std::vector<PlacedGlyph>& TextGraphic::Layout(const Rect& rect) {
    TextLayoutSettings s = settings();
    bool same = cache_.valid && cache_.text == text_ && cache_.settings == s && cache_.rect.x == rect.x &&
                cache_.rect.y == rect.y && cache_.rect.width == rect.width &&
                cache_.rect.height == rect.height;
    if (!same) {
        Lay(text_, s, rect, &cache_.glyphs, nullptr);
        cache_.text = text_;
        cache_.settings = s;
        cache_.rect = rect;
        cache_.valid = true;
    }
    return cache_.glyphs;
}

// Only the local rectangle reaches the cache check, so moving or scaling the label on screen does
// not lay it out again.
void TextGraphic::Draw(const UILayout& layout) {
    if (text_.empty()) return;
    SubmitGlyphs(Layout(layout.local), layout, tint);
}

void SubmitGlyphs(const std::vector<PlacedGlyph>& glyphs, const UILayout& layout, Color tint) {
    Overlay2D& o = Overlay2D::Get();
    for (const PlacedGlyph& g : glyphs) {
        Vector2 a = layout.ToScreen({g.x, g.y});
        Vector2 b = layout.ToScreen({g.x + g.w, g.y + g.h});
        Quad2D q;
        // A negative scale swaps the corners; taking the minimum and the absolute difference keeps
        // the quad's size positive.
        q.x = std::min(a.x, b.x);
        q.y = std::min(a.y, b.y);
        q.w = std::fabs(b.x - a.x);
        q.h = std::fabs(b.y - a.y);
        q.u0 = g.u0;
        q.v0 = g.v0;
        q.u1 = g.u1;
        q.v1 = g.v1;
        q.color = g.color * tint;
        // Taken per glyph, since one line can mix regular and bold fonts.
        q.texture = g.font->atlas();
        o.Submit(q);
    }
}

} // namespace engine
