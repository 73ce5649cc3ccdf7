#pragma once
// A texture kept on the CPU and uploaded to the GPU on demand. Pixels are stored bottom row first so that
// (x, y) reads like texture coordinates. RGBA8 textures keep bytes; RGBAFloat textures keep floats (the
// byte view is then a clamped, rounded copy refreshed on demand).
//
// Uploads are lazy: Apply marks the whole image for upload on the next draw, ApplyBlock marks only a
// rectangle (union of several calls). A painted field texture of 1024 x 1024 changes by a few dozen
// texels ten times a second, so sending only the block, and not regenerating its mip chain, is what keeps
// painting cheap.
#include "platform/math/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA8, RGBAFloat };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

// A pending upload: the region to send and whether mip levels are rebuilt after it.
struct TextureUpload {
    bool pending = false;
    bool full = false;            // whole image (Apply)
    bool updateMipmaps = false;
    int x = 0, y = 0, w = 0, h = 0;  // when not full: the block to send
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
    bool mipmaps() const { return mipmaps_; }

    // Out-of-range coordinates clamp to the edge (reads) or are ignored (writes).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bilinear read at texture coordinates u, v in 0 ... 1 (clamped).
    Color GetPixelBilinear(float u, float v) const;

    // RGBA8 bytes, rows bottom to top, 4 bytes a pixel. For an RGBAFloat texture this is a clamped copy
    // to read: write its pixels with SetPixel(s) or SetPixels32.
    const uint8_t* data32() const;
    uint8_t* data32();
    void SetPixels32(const uint8_t* rgba);                 // whole texture
    std::vector<Color> GetPixels(int x, int y, int w, int h) const;   // block
    void SetPixels(int x, int y, int w, int h, const Color* block);
    // Float view (RGBAFloat only, else null): 4 floats a pixel, rows bottom to top.
    const float* dataFloat() const { return format_ == TextureFormat::RGBAFloat ? floats_.data() : nullptr; }

    void Apply(bool updateMipmaps = true);                  // upload all on next draw
    void ApplyBlock(int x, int y, int w, int h);            // upload only this block, no mip regeneration
    std::vector<uint8_t> EncodeToPNG() const;
    bool LoadImage(const std::vector<uint8_t>& png);        // resizes to the image; false on bad data

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    std::string name;

    // Backend use: what must be sent before the next draw, and clearing it once sent.
    const TextureUpload& pendingUpload() const { return upload_; }
    void ClearPendingUpload() { upload_ = {}; }
    // Backend-owned GPU object (opaque to everything else); destroyed with the texture.
    struct GpuHandle { virtual ~GpuHandle() = default; };
    std::unique_ptr<GpuHandle> gpu;
    // Bumped when the size or format changes, so a backend knows to re-create storage.
    uint32_t storageVersion() const { return storageVersion_; }

private:
    void Resize(int w, int h);
    void SyncBytes() const;
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    bool mipmaps_ = true;
    mutable std::vector<uint8_t> bytes_;   // RGBA8 store (or clamped mirror of floats)
    std::vector<float> floats_;            // RGBAFloat store
    mutable bool bytesStale_ = false;
    TextureUpload upload_;
    uint32_t storageVersion_ = 0;
};

} // namespace engine
