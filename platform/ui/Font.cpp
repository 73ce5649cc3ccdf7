/*
 * Rasterizes the code points of kRanges into one square texture with stb_truetype, then serves
 * glyph quads and kerning from the result. Load does all the baking: it reads the file, takes the
 * vertical metrics, packs the ranges, flips the bitmap into a texture and fills the glyph table.
 * After that the lookups only read. Their measures are in pixels of the bake size, so a caller
 * scales them to the size it draws. The font file's bytes stay in Impl because kerning is still
 * read from them.
 */
#include "platform/ui/Font.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

// Static, so no other library's copy of stb_truetype can clash with ours.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <unordered_map>
#include <vector>

namespace engine {

namespace {
struct Range {
    char32_t first, last;
};
// What the game's two languages and its read-outs need: ASCII, Latin-1 (ç ö ü Ç Ö Ü, °), Latin
// Extended-A (ğ Ğ ı İ ş Ş), dashes, quotes, bullet, ellipsis, euro and the replacement character.
constexpr Range kRanges[] = {{0x20, 0x7E},     {0xA0, 0x17F},    {0x2013, 0x2014}, {0x2018, 0x201E},
                             {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0xFFFD, 0xFFFD}};
constexpr int kAtlasSize = 1024;
} // namespace

struct Font::Impl {
    // info points into this buffer, so it must live as long as info and must not be resized or
    // replaced.
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    float scale = 1;
    std::unordered_map<char32_t, Glyph> glyphs;
    Glyph fallback;
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelSize) {
    auto bytes = FileSystem::ReadBytes(path);
    if (!bytes || bytes->empty()) {
        Log::Error(Str("Font file not found: ", path));
        return nullptr;
    }
    // make_shared cannot reach the private constructor.
    std::shared_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    Impl& im = *font->impl_;
    im.data = std::move(*bytes);
    int offset = stbtt_GetFontOffsetForIndex(im.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&im.info, im.data.data(), offset)) {
        Log::Error(Str("Not a TrueType font: ", path));
        return nullptr;
    }
    font->path_ = path;
    font->bakeSize_ = bakePixelSize;
    // The size is the em size, as type is usually measured (lines are then about 1.16 em apart).
    im.scale = stbtt_ScaleForMappingEmToPixels(&im.info, bakePixelSize);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&im.info, &asc, &desc, &gap);
    font->ascent_ = asc * im.scale;
    font->descent_ = desc * im.scale;
    font->lineGap_ = gap * im.scale;

    // Pack every range into one alpha bitmap.
    std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize, 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows; the 2 pixels of padding keep filtering from picking up a
    // neighbouring glyph.
    if (!stbtt_PackBegin(&pc, alpha.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        Log::Error(Str("Font atlas could not be set up for ", path));
        return nullptr;
    }
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    // One slot per code point with last included: 0x20 to 0x7E gives 95.
    for (const Range& r : kRanges)
        packed.emplace_back(r.last - r.first + 1);
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range pr{};
        // The macro marks the size as an em size, matching im.scale. A plain number would be taken
        // as the height from ascent to descent, and the glyphs would not fit the metrics above.
        pr.font_size = STBTT_POINT_SIZE(bakePixelSize);
        pr.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        pr.num_chars = static_cast<int>(packed[i].size());
        pr.chardata_for_range = packed[i].data();
        ranges.push_back(pr);
    }
    if (!stbtt_PackFontRanges(&pc, im.data.data(), 0, ranges.data(), static_cast<int>(ranges.size())))
        Log::Warning(Str("Some glyphs of ", path, " did not fit the atlas"));
    stbtt_PackEnd(&pc);

    // The bitmap is top row first; textures are bottom row first.
    auto tex = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::RGBA8, true);
    tex->name = "FontAtlas:" + path;
    tex->filterMode = FilterMode::Trilinear;
    tex->wrapMode = WrapMode::Clamp;
    std::vector<uint8_t> rgba(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4);
    for (int y = 0; y < kAtlasSize; ++y) {
        const unsigned char* src = &alpha[static_cast<size_t>(y) * kAtlasSize];
        // Row 0 of the bitmap lands in row 1023 of the texture.
        uint8_t* dst = &rgba[static_cast<size_t>(kAtlasSize - 1 - y) * kAtlasSize * 4];
        for (int x = 0; x < kAtlasSize; ++x) {
            // White even where coverage is 0, so filtering at a glyph's edge blends alpha only and
            // leaves no dark fringe.
            dst[x * 4 + 0] = 255;
            dst[x * 4 + 1] = 255;
            dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    tex->SetPixels32(rgba.data());
    tex->Apply(true);
    font->atlas_ = tex;

    const float inv = 1.0f / kAtlasSize;
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        for (size_t k = 0; k < packed[i].size(); ++k) {
            const stbtt_packedchar& p = packed[i][k];
            char32_t cp = kRanges[i].first + static_cast<char32_t>(k);
            // Index 0 is the font's missing glyph. Skipping it makes HasGlyph false and lets
            // GetGlyph use the fallback; the space is always entered.
            if (stbtt_FindGlyphIndex(&im.info, static_cast<int>(cp)) == 0 && cp != 0x20) continue;
            Glyph g;
            g.x0 = p.xoff;
            g.x1 = p.xoff2;
            // Negating swaps the roles of top and bottom: yoff -30 and yoff2 2 become y1 = 30 and
            // y0 = -2.
            g.y0 = -p.yoff2; // stb offsets are y down from the baseline
            g.y1 = -p.yoff;
            g.u0 = p.x0 * inv;
            g.u1 = p.x1 * inv;
            // Follows the row flip: a bottom edge at bitmap row 256 gives v0 = 0.75.
            g.v0 = 1.0f - p.y1 * inv;
            g.v1 = 1.0f - p.y0 * inv;
            g.advance = p.xadvance;
            im.glyphs[cp] = g;
        }
    }
    // In a font without '?' the fallback keeps its zero size and zero advance.
    auto q = im.glyphs.find(U'?');
    if (q != im.glyphs.end()) im.fallback = q->second;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Loading is tried once; a failure is kept as null and not retried.
    static std::shared_ptr<Font> f = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return f;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> f = [] {
        auto b = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        return b ? b : Default();
    }();
    return f;
}

bool Font::HasGlyph(char32_t c) const {
    return impl_->glyphs.count(c) > 0;
}

const Font::Glyph& Font::GetGlyph(char32_t c) const {
    auto it = impl_->glyphs.find(c);
    return it != impl_->glyphs.end() ? it->second : impl_->fallback;
}

float Font::Kerning(char32_t a, char32_t b) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) *
           impl_->scale;
}

} // namespace engine
