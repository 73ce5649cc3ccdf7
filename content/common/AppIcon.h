#pragma once
// The application's own icon, drawn by code: a red tractor on a strip of field under a morning sky, on
// a rounded tile with a transparent surround. The picture is laid out in fractions of the side, so the
// window's 64-pixel icon and the desktop menu's 256-pixel one are the same drawing, each sharp at its
// size. Plain pixels, no engine types: the window takes them as they are and the build's icon tool
// writes them to a PNG.
#include <cstdint>
#include <vector>

namespace farming {

struct AppIconImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // 4 bytes a pixel, top row first, straight (not premultiplied) alpha
};

// side in pixels, 16 ... 1024 (clamped).
AppIconImage AppIcon(int side);

} // namespace farming
