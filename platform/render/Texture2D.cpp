#include "platform/render/Texture2D.h"

#include "platform/core/Check.h"
#include "platform/core/Log.h"

#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0; // also catches NaN
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

TextureUpload WholeImage(bool updateMipmaps) {
    TextureUpload all;
    all.pending = all.full = true;
    all.updateMipmaps = updateMipmaps;
    return all;
}
} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : format_(format), mipmaps_(mipmaps) {
    Resize(width, height);
    if (isFloat()) filterMode = FilterMode::Point;
}

Texture2D::~Texture2D() {
    ResourceIds::Release(id_);
}

void Texture2D::Resize(int w, int h, std::vector<uint8_t>* pixels) {
    width_ = std::max(w, 0);
    height_ = std::max(h, 0);
    const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (isFloat()) {
        floats_.assign(texels * channels(), 0.0f);
        std::vector<uint8_t>().swap(bytes_); // the byte mirror is made when first asked for
        bytesStale_ = true;
    } else {
        if (pixels && pixels->size() == texels * 4)
            bytes_.swap(*pixels); // no zeroed image to throw away
        else
            bytes_.assign(texels * 4, 0);
        bytesStale_ = false;
    }
    ++storageVersion_;
    RecordWholeImage(mipmaps_);
}

namespace {
TextureRect Union(const TextureRect& a, const TextureRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
// Overlapping or sharing an edge or a corner: their union costs no more than both apart would
// (edge) or little (corner), and one upload call is saved.
bool OverlapsOrTouches(const TextureRect& a, const TextureRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
int64_t Area(const TextureRect& r) {
    return int64_t(r.w) * r.h;
}

} // namespace

void TextureUpload::AddRect(TextureRect r) {
    if (r.w <= 0 || r.h <= 0) return;
    // Swallow every block the new one meets; the grown block may then meet others, so go round again.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < rectCount; ++i)
            if (OverlapsOrTouches(rects[i], r)) {
                r = Union(rects[i], r);
                rects[i] = rects[--rectCount];
                merged = true;
                break;
            }
    }
    if (rectCount == kMaxRects) {
        // Full: of every pair among the kept blocks and the new one, join the pair that adds least.
        std::array<TextureRect, kMaxRects + 1> all{};
        for (int i = 0; i < rectCount; ++i)
            all[i] = rects[i];
        all[kMaxRects] = r;
        int bi = 0, bj = 1;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (int i = 0; i <= kMaxRects; ++i)
            for (int j = i + 1; j <= kMaxRects; ++j) {
                const int64_t waste = Area(Union(all[i], all[j])) - Area(all[i]) - Area(all[j]);
                if (waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        const TextureRect joined = Union(all[bi], all[bj]);
        rectCount = 0;
        for (int i = 0; i <= kMaxRects; ++i)
            if (i != bi && i != bj) rects[rectCount++] = all[i];
        AddRect(joined); // the union may meet others now
        return;
    }
    rects[rectCount++] = r;
    // Merging only swaps blocks for their unions, so the bounds of all of them are the old bounds
    // grown by the new block (or the block alone when it is the only one left).
    const TextureRect b = rectCount == 1 ? r : Union({x, y, w, h}, r);
    x = b.x;
    y = b.y;
    w = b.w;
    h = b.h;
}

void Texture2D::RecordWholeImage(bool updateMipmaps) {
    ++version_;
    // Nobody needs what came before a whole image.
    wholeImageAt_ = version_;
    wholeImageMipmaps_ = updateMipmaps;
    oldestChange_ = changeCount_ = 0;
    older_ = {};
}

namespace {
// Adds a block to a full list the cheap way: joined with the one kept block that wastes least with it
// (one pass, where AddRect weighs every pair). For blocks only a far-behind backend will see.
void FoldBlock(TextureUpload& u, TextureRect r) {
    if (u.rectCount == TextureUpload::kMaxRects) {
        int best = 0;
        int64_t least = std::numeric_limits<int64_t>::max();
        for (int i = 0; i < u.rectCount; ++i) {
            const int64_t waste = Area(Union(u.rects[i], r)) - Area(u.rects[i]) - Area(r);
            if (waste < least) {
                least = waste;
                best = i;
            }
        }
        r = Union(u.rects[best], r);
        u.rects[best] = u.rects[--u.rectCount];
    }
    u.AddRect(r);
}
} // namespace

void Texture2D::RecordBlock(TextureRect rect) {
    ++version_;
    if (changeCount_ == kKeptChanges) {
        const Change& dropped = changes_[oldestChange_];
        older_.pending = true;
        FoldBlock(older_, dropped.rect);
        olderUpTo_ = dropped.upTo;
        oldestChange_ = (oldestChange_ + 1) % kKeptChanges;
        --changeCount_;
    }
    changes_[(oldestChange_ + changeCount_) % kKeptChanges] = {version_, rect};
    ++changeCount_;
}

TextureUpload Texture2D::ChangesSince(uint32_t since) const {
    if (since >= version_) return {};
    if (since < wholeImageAt_) return WholeImage(wholeImageMipmaps_);
    TextureUpload u = older_.pending && since < olderUpTo_ ? older_ : TextureUpload{};
    u.pending = true;
    for (int i = 0; i < changeCount_; ++i) {
        const Change& c = changes_[(oldestChange_ + i) % kKeptChanges];
        if (c.upTo > since) u.AddRect(c.rect);
    }
    return u;
}

void Texture2D::FloatsToBytes(size_t firstTexel, size_t count, uint8_t* out) const {
    if (format_ == TextureFormat::RFloat) {
        for (size_t t = 0; t < count; ++t, out += 4) {
            out[0] = ToByte(floats_[firstTexel + t]);
            out[1] = out[2] = 0;
            out[3] = 255;
        }
        return;
    }
    const float* in = floats_.data() + firstTexel * 4;
    for (size_t i = 0; i < count * 4; ++i)
        out[i] = ToByte(in[i]);
}

void Texture2D::SyncBytes() const {
    if (!isFloat()) return;
    const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (bytes_.size() != texels * 4) {
        bytes_.resize(texels * 4);
        bytesStale_ = true;
    }
    if (!bytesStale_) return;
    FloatsToBytes(0, texels, bytes_.data());
    bytesStale_ = false;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    // 0 and 1 land on the first and last pixel. With width 5, u = 0.3 gives 1.2: pixels 1 and 2
    // are blended with weight 0.2 on the second. At u = 1 the right neighbour is past the edge and
    // clamps back to the last pixel.
    const float fx = std::clamp(u, 0.0f, 1.0f) * (width_ - 1);
    const float fy = std::clamp(v, 0.0f, 1.0f) * (height_ - 1);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fx - x0, ty = fy - y0;
    const Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

const uint8_t* Texture2D::data32() const {
    SyncBytes();
    return bytes_.data();
}

// The pointer holds until the next Resize or LoadImage, which may reallocate the store. Writes
// through it are not recorded; call Apply or ApplyBlock afterwards.
uint8_t* Texture2D::data32() {
    SyncBytes();
    return bytes_.data();
}

void Texture2D::SetPixels32(const uint8_t* rgba) {
    FARM_EXPECT_OR_RETURN_VOID(rgba, Str("Texture '", name, "': SetPixels32 of no pixels"));
    if (!isFloat()) {
        std::memcpy(bytes_.data(), rgba, bytes_.size());
        return;
    }
    BytesToFloats(rgba);
}

void Texture2D::BytesToFloats(const uint8_t* rgba) {
    const int stride = 4 / channels(); // RFloat keeps red alone
    for (size_t i = 0; i < floats_.size(); ++i)
        floats_[i] = rgba[i * stride] / 255.0f;
    bytesStale_ = true;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    std::vector<Color> out;
    if (w <= 0 || h <= 0) return out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.push_back(GetPixel(x + i, y + j));
    return out;
}

void Texture2D::SetPixels(int x, int y, int w, int h, const Color* block) {
    FARM_EXPECT_OR_RETURN_VOID(block || w <= 0 || h <= 0, Str("Texture '", name, "': SetPixels of no block"));
    // A block that hangs over an edge writes the part inside (SetPixel clips), as painting at a field's
    // edge needs; an empty block writes nothing.
    if (w <= 0 || h <= 0) return;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            SetPixel(x + i, y + j, block[static_cast<size_t>(j) * w + i]);
}

void Texture2D::Apply(bool updateMipmaps) {
    RecordWholeImage(updateMipmaps && mipmaps_);
}

void Texture2D::ApplyBlock(int x, int y, int w, int h) {
    // Clip to the texture; an empty block sends nothing.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    RecordBlock({x0, y0, x1 - x0, y1 - y0});
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    // PNG stores the top row first; ours is the bottom row first. A float texture's rows are clamped to
    // bytes straight into the image: saving makes no byte mirror that would then stay.
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(stride * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = &flipped[(height_ - 1 - y) * stride];
        if (isFloat())
            FloatsToBytes(static_cast<size_t>(y) * width_, static_cast<size_t>(width_), row);
        else
            std::memcpy(row, &bytes_[y * stride], stride);
    }

    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) return out;
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width_);
    ihdr.height = static_cast<uint32_t>(height_);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    int err = spng_encode_image(ctx, flipped.data(), flipped.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (err == 0) {
        size_t size = 0;
        void* png = spng_get_png_buffer(ctx, &size, &err);
        if (png && err == 0) {
            out.assign(static_cast<uint8_t*>(png), static_cast<uint8_t*>(png) + size);
        }
        free(png);
    }
    if (err != 0) Log::Error(Str("PNG encode failed: ", spng_strerror(err)));
    spng_ctx_free(ctx);
    return out;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& png) {
    return LoadImage(png, 0, 0, nullptr);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& png, int expectedWidth, int expectedHeight,
                          std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (png.empty()) return refuse("it is empty");
    struct Context {
        spng_ctx* ctx = spng_ctx_new(0);
        ~Context() { spng_ctx_free(ctx); }
    } context;
    spng_ctx* ctx = context.ctx;
    if (!ctx) return refuse("the PNG decoder could not start");
    // Guard against images that claim absurd sizes. CRC failures are errors for every chunk (the default
    // lets a damaged ancillary chunk pass), and the image data's Adler-32 is checked.
    spng_set_image_limits(ctx, kMaxPngSide, kMaxPngSide);
    spng_set_chunk_limits(ctx, 64u << 20, 64u << 20);
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_ihdr ihdr{};
    size_t size = 0;
    int err = spng_set_png_buffer(ctx, png.data(), png.size());
    if (err == 0) err = spng_get_ihdr(ctx, &ihdr);
    if (err != 0) return refuse(Str("it is not a PNG image (", spng_strerror(err), ")"));
    // The header alone says how large the image is: a wrong size is refused before any pixel memory is
    // taken, so a small file claiming 16384 x 16384 costs nothing.
    if ((expectedWidth > 0 && static_cast<int64_t>(ihdr.width) != expectedWidth) ||
        (expectedHeight > 0 && static_cast<int64_t>(ihdr.height) != expectedHeight))
        return refuse(Str("it is ", ihdr.width, " x ", ihdr.height, " pixels, not ", expectedWidth, " x ",
                          expectedHeight));
    err = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    if (err != 0) return refuse(Str("it is not an image this game reads (", spng_strerror(err), ")"));
    const int w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);
    const size_t stride = static_cast<size_t>(w) * 4;
    // Decoded in place and flipped there to our bottom-up order: one image's worth of memory, not two.
    std::vector<uint8_t> rows(size);
    err = spng_decode_image(ctx, rows.data(), size, SPNG_FMT_RGBA8, 0);
    // The decoder stops once the last row is out: reading on to the end checks the CRC of the rest of
    // the image data and of every chunk after it, so one changed byte anywhere is found.
    if (err == 0) err = spng_decode_chunks(ctx);
    if (err != 0) return refuse(Str("its image data is damaged (", spng_strerror(err), ")"));
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows.begin() + static_cast<ptrdiff_t>(top * stride),
                         rows.begin() + static_cast<ptrdiff_t>((top + 1) * stride),
                         rows.begin() + static_cast<ptrdiff_t>(bottom * stride));
    if (isFloat()) {
        Resize(w, h);
        BytesToFloats(rows.data());
    } else {
        Resize(w, h, &rows);
    }
    return true;
}

} // namespace engine
