#pragma once
// A screenshot the game saved, decoded with libspng itself rather than through the engine, and the
// measures the screenshot tests take of it: how much of a box passes a colour test, and whether the
// picture holds more than a flat colour. Set FARM_KEEP_SCREENSHOTS to a folder to keep the pictures.
#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace farmtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first, as PNG stores it
    const uint8_t* At(int x, int yDown) const {
        return &rgba[(size_t(yDown) * size_t(width) + size_t(x)) * 4];
    }
};

inline bool DecodePng(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    spng_ihdr ihdr;
    size_t size = 0;
    bool ok = spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        out.width = int(ihdr.width);
        out.height = int(ihdr.height);
        out.rgba.resize(size);
        ok = spng_decode_image(ctx, out.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0;
    }
    spng_ctx_free(ctx);
    return ok;
}

// Share of the pixels in a box (fractions of the picture, y down) that pass a test.
template <class Test>
double Share(const Picture& p, double x0, double y0, double x1, double y1, const Test& test) {
    int hits = 0, all = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x, ++all)
            if (test(p.At(x, y))) ++hits;
    return all ? double(hits) / all : 0.0;
}

// Distinct colours on a coarse grid (every 7th pixel each way): a rendered scene has hundreds, a
// cleared or broken frame a handful.
inline size_t DistinctColours(const Picture& p) {
    std::set<uint32_t> colours;
    for (int y = 0; y < p.height; y += 7)
        for (int x = 0; x < p.width; x += 7) {
            const uint8_t* c = p.At(x, y);
            colours.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
    return colours.size();
}

// Copies the picture at `png` as `name` into the FARM_KEEP_SCREENSHOTS folder, when that is set.
inline void KeepScreenshot(const std::string& png, const std::string& name) {
    const char* keep = std::getenv("FARM_KEEP_SCREENSHOTS");
    if (!keep) return;
    std::filesystem::create_directories(keep);
    std::filesystem::copy_file(png, std::filesystem::path(keep) / name,
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace farmtest
