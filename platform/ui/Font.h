#pragma once
// A TrueType font baked once into a glyph atlas (white, coverage in alpha) at a fixed pixel size; text of
// any size draws scaled quads from it. The baked set covers ASCII, Latin-1, Latin Extended-A (the
// Turkish ğ Ğ ı İ ş Ş live there) and common punctuation; a character outside it draws as '?'.
#include <memory>
#include <string>

namespace engine {

class Texture2D;

class Font {
public:
    // Offsets from the pen position on the baseline, y up, in baked pixels; atlas texture coordinates.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    ~Font();
    // Null, with an error in the log naming the file, when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path, float bakePixelSize = 48.0f);
    // DejaVu Sans (regular and bold) from the system fonts; loaded on first use.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    bool HasGlyph(char32_t c) const;
    // The glyph, or the '?' glyph for one that is not baked.
    const Glyph& GetGlyph(char32_t c) const;
    // Extra advance between two characters, baked pixels (usually negative or 0).
    float Kerning(char32_t a, char32_t b) const;

    float bakeSize() const { return bakeSize_; }
    float ascent() const { return ascent_; }   // baked pixels above the baseline
    float descent() const { return descent_; } // baked pixels below (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const Texture2D* atlas() const { return atlas_.get(); }
    std::shared_ptr<Texture2D> atlasShared() const { return atlas_; }
    const std::string& path() const { return path_; }

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture2D> atlas_;
    float bakeSize_ = 48, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::string path_;
};

} // namespace engine
