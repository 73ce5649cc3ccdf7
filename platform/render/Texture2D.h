#pragma once
// A texture kept on the CPU and uploaded to the GPU on demand. Pixels are stored bottom row first so that
// (x, y) reads like texture coordinates. RGBA8 textures keep bytes; RGBAFloat textures keep four floats a
// texel and RFloat textures one (red: reads give (r, 0, 0, 1), writes keep only red). A float texture's
// byte view is a clamped, rounded copy made only when someone asks for it: a 1024 x 1024 mask that is
// painted, uploaded and saved as floats never pays 4 MB for bytes nobody reads.
//
// Uploads are lazy: Apply marks the whole image for upload on the next draw, ApplyBlock marks only a
// rectangle. A painted field texture of 1024 x 1024 changes by a few dozen texels ten times a second,
// so sending only the block, and not regenerating its mip chain, is what keeps painting cheap.
//
// Several blocks marked between two draws stay apart: two implements working at opposite corners of
// the field send their two small blocks, not the map between them. Blocks are merged only when they
// overlap or touch, and the list falls back to unions (the pair that wastes least first) only when it
// passes kMaxRects.
//
// The texture never learns what a backend sent: each Apply or ApplyBlock is a new version with its dirty
// rectangle, and a backend keeps (in its own table, by id()) the version it has. ChangesSince answers
// what to send from there. The last few changes are kept apart; older ones are folded together, so a
// backend that fell behind sends larger blocks, never wrong ones.
#include "platform/math/Color.h"
#include "platform/render/ResourceId.h"

#include <algorithm>
#include <array>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// RFloat is for a value per texel that must stay exact and unscaled, such as a heading in degrees: a
// quarter of RGBAFloat's memory, and sent to the GPU as a one-channel half float.
enum class TextureFormat { RGBA8, RGBAFloat, RFloat };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

struct TextureRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TextureRect&) const = default;
};

// A pending upload: the blocks to send and whether mip levels are rebuilt after them.
struct TextureUpload {
    static constexpr int kMaxRects = 8;
    bool pending = false;
    bool full = false; // whole image (Apply)
    bool updateMipmaps = false;
    int x = 0, y = 0, w = 0, h = 0; // when not full: the bounds of every block below
    // When not full: the blocks to send, none overlapping or touching another.
    int rectCount = 0;
    std::array<TextureRect, kMaxRects> rects{};

    // Adds a block: merged with every block it overlaps or touches; past kMaxRects the two blocks
    // whose union adds the fewest texels become that union.
    void AddRect(TextureRect r);
};

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8, bool mipmaps = true);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    // Values a texel holds (4, or 1 for RFloat), and the bytes a texel takes in its own store.
    int channels() const { return format_ == TextureFormat::RFloat ? 1 : 4; }
    int bytesPerTexel() const { return format_ == TextureFormat::RGBA8 ? 4 : channels() * 4; }
    bool isFloat() const { return format_ != TextureFormat::RGBA8; }
    bool mipmaps() const { return mipmaps_; }

    // Out-of-range coordinates clamp to the edge (reads) or are ignored (writes).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bilinear read at texture coordinates u, v in 0 ... 1 (clamped).
    Color GetPixelBilinear(float u, float v) const;

    // RGBA8 bytes, rows bottom to top, 4 bytes a pixel. For a float texture this is a clamped copy to
    // read, made on the first call and kept (and refreshed) from then on: write its pixels with
    // SetPixel(s) or SetPixels32.
    const uint8_t* data32() const;
    uint8_t* data32();
    void SetPixels32(const uint8_t* rgba);                          // whole texture
    std::vector<Color> GetPixels(int x, int y, int w, int h) const; // block
    void SetPixels(int x, int y, int w, int h, const Color* block);
    // Float view (float textures only, else null): channels() floats a pixel, rows bottom to top.
    const float* dataFloat() const { return isFloat() ? floats_.data() : nullptr; }

    void Apply(bool updateMipmaps = true);       // upload all on next draw
    void ApplyBlock(int x, int y, int w, int h); // upload only this block, no mip regeneration
    std::vector<uint8_t> EncodeToPNG() const;
    bool LoadImage(const std::vector<uint8_t>& png); // resizes to the image; false on bad data
    // The same, for a file that must be exactly expectedWidth x expectedHeight (0: any size up to
    // kMaxPngSide): the header is checked before any pixel is decoded, and every chunk's CRC and the
    // image data's Adler-32 must hold. On false the texture is unchanged and why says what was wrong.
    bool LoadImage(const std::vector<uint8_t>& png, int expectedWidth, int expectedHeight, std::string* why);
    static constexpr int kMaxPngSide = 16384;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    std::string name;

    ResourceId id() const { return id_; }
    // Bumped by every Apply, ApplyBlock and resize.
    uint32_t version() const { return version_; }
    // What changed after the given version (nothing when it is current; everything from version 0).
    TextureUpload ChangesSince(uint32_t version) const;
    // Bumped when the size or format changes, so a backend knows to re-create storage.
    uint32_t storageVersion() const { return storageVersion_; }
    // The changes since the caller last cleared them (for code that checks what a write marked).
    TextureUpload pendingUpload() const { return ChangesSince(clearedAt_); }
    void ClearPendingUpload() { clearedAt_ = version_; }

private:
    // An RGBA8 texture takes `pixels` (when they are the new size) as its bytes instead of zeroing new ones.
    void Resize(int w, int h, std::vector<uint8_t>* pixels = nullptr);
    void SyncBytes() const;
    // Float textures: `count` texels from `firstTexel` as clamped RGBA8 (RFloat as (r, 0, 0, 255)).
    void FloatsToBytes(size_t firstTexel, size_t count, uint8_t* out) const;
    void BytesToFloats(const uint8_t* rgba); // a whole image's RGBA8 into the floats
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    bool mipmaps_ = true;
    mutable std::vector<uint8_t> bytes_; // RGBA8 store (or clamped mirror of floats, empty until asked for)
    std::vector<float> floats_;          // float store
    mutable bool bytesStale_ = false;    // float textures: the mirror, if made, lags the floats
    // The blocks applied since the last whole image, oldest first, in a ring: ApplyBlock writes one slot
    // and shifts nothing (painting applies a block or two every frame). A block that falls off the ring
    // joins `older_`, the blocks dropped since that image (kept apart as a pending upload keeps them),
    // so a backend that fell far behind sends larger blocks, never wrong ones. The rest of the merging
    // happens in ChangesSince, once a frame per backend at most.
    struct Change {
        uint32_t upTo; // the version this block made
        TextureRect rect;
    };
    static constexpr int kKeptChanges = 16;
    void RecordWholeImage(bool updateMipmaps);
    void RecordBlock(TextureRect rect);
    std::array<Change, kKeptChanges> changes_{};
    int oldestChange_ = 0, changeCount_ = 0;
    uint32_t wholeImageAt_ = 0; // the version of the last whole image
    bool wholeImageMipmaps_ = false;
    uint32_t olderUpTo_ = 0; // the newest version folded into older_
    TextureUpload older_;
    ResourceId id_ = ResourceIds::Next();
    uint32_t version_ = 0, clearedAt_ = 0;
    uint32_t storageVersion_ = 0;
};

// Inline: wheels and vehicles read the field-state texel under them every step, and painting writes a
// texel of the rotation mask at a time.
inline Color Texture2D::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t texel = static_cast<size_t>(y) * width_ + x;
    if (format_ == TextureFormat::RFloat) return {floats_[texel], 0.0f, 0.0f, 1.0f};
    const size_t i = texel * 4;
    if (format_ == TextureFormat::RGBAFloat)
        return {floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]};
    return Color::FromRGBA8(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]);
}

inline void Texture2D::SetPixel(int x, int y, Color c) {
    // Outside the image nothing is written: blocks and work areas that hang over an edge rely on it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t texel = static_cast<size_t>(y) * width_ + x;
    if (format_ == TextureFormat::RFloat) {
        floats_[texel] = c.r;
        bytesStale_ = true;
    } else if (format_ == TextureFormat::RGBAFloat) {
        const size_t i = texel * 4;
        floats_[i] = c.r;
        floats_[i + 1] = c.g;
        floats_[i + 2] = c.b;
        floats_[i + 3] = c.a;
        bytesStale_ = true;
    } else {
        c.ToRGBA8(&bytes_[texel * 4]);
    }
}

} // namespace engine
