#pragma once
// What the end-to-end tests need to run the farm in a real window: the Xvfb prefix for RunFarm, whether
// Xvfb is there at all, and the saved screenshot decoded with libspng itself, not through the engine.
#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace farmtest {

// The windowed path loads the system's GL and D-Bus libraries, which keep allocations until exit; leak
// checks of our own code run headless.
inline const char* const kXvfb = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24'";

inline bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first, as PNG stores it
};

inline bool DecodePng(const std::string& path, DecodedPng& out) {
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

} // namespace farmtest
