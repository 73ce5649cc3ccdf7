#include "content/common/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace farming {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Painter's order over one sample point in the unit square (x right, y down, as the image's rows run).
// Each shape is a coverage test; the last shape that covers the point gives its colour.
Rgba Sample(float x, float y) {
    Rgba out{0, 0, 0, 0};
    auto paint = [&](bool covered, Rgba c) {
        if (covered) out = c;
    };
    auto inCircle = [](float px, float py, float cx, float cy, float r) {
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    };
    auto inBox = [](float px, float py, float x0, float y0, float x1, float y1) {
        return px >= x0 && px <= x1 && py >= y0 && py <= y1;
    };
    // The tile: a square with rounded corners, a little inset so the edge is never cut off.
    const float inset = 0.04f, corner = 0.18f;
    const float qx = std::max(std::fabs(x - 0.5f) - (0.5f - inset - corner), 0.0f);
    const float qy = std::max(std::fabs(y - 0.5f) - (0.5f - inset - corner), 0.0f);
    if (qx * qx + qy * qy > corner * corner) return out;

    // Sky, lighter towards the horizon; the field below it with darker furrows.
    const float t = std::clamp((y - inset) / 0.62f, 0.0f, 1.0f);
    paint(true, {0.35f + 0.45f * t, 0.62f + 0.28f * t, 0.92f, 1});
    paint(inCircle(x, y, 0.76f, 0.24f, 0.09f), {1.0f, 0.86f, 0.35f, 1}); // the sun
    if (y >= 0.66f) {
        const bool furrow = std::fmod((y - 0.66f) * 28.0f, 1.0f) < 0.35f;
        paint(true, furrow ? Rgba{0.42f, 0.28f, 0.14f, 1} : Rgba{0.58f, 0.40f, 0.20f, 1});
    }
    // Wheat on the far edge of the field.
    if (y >= 0.60f && y < 0.67f && std::fmod(x * 22.0f, 1.0f) < 0.5f) paint(true, {0.93f, 0.78f, 0.30f, 1});

    // The tractor, facing right: bonnet, cab with a window, exhaust, then the wheels over the body.
    const Rgba red{0.80f, 0.12f, 0.10f, 1}, darkRed{0.58f, 0.07f, 0.06f, 1};
    paint(inBox(x, y, 0.44f, 0.50f, 0.80f, 0.66f), red);                      // bonnet
    paint(inBox(x, y, 0.78f, 0.53f, 0.82f, 0.64f), darkRed);                  // grille
    paint(inBox(x, y, 0.20f, 0.30f, 0.48f, 0.66f), red);                      // cab
    paint(inBox(x, y, 0.17f, 0.27f, 0.51f, 0.31f), darkRed);                  // roof
    paint(inBox(x, y, 0.26f, 0.35f, 0.43f, 0.48f), {0.75f, 0.90f, 0.98f, 1}); // window
    paint(inBox(x, y, 0.66f, 0.36f, 0.69f, 0.50f), {0.2f, 0.2f, 0.2f, 1});    // exhaust
    const Rgba tyre{0.12f, 0.12f, 0.12f, 1}, rim{0.95f, 0.80f, 0.20f, 1};
    paint(inCircle(x, y, 0.32f, 0.70f, 0.17f), tyre); // rear wheel
    paint(inCircle(x, y, 0.32f, 0.70f, 0.08f), rim);
    paint(inCircle(x, y, 0.32f, 0.70f, 0.03f), tyre);
    paint(inCircle(x, y, 0.71f, 0.75f, 0.10f), tyre); // front wheel
    paint(inCircle(x, y, 0.71f, 0.75f, 0.045f), rim);
    return out;
}

} // namespace

AppIconImage AppIcon(int side) {
    side = std::clamp(side, 16, 1024);
    AppIconImage image;
    image.width = image.height = side;
    image.rgba.resize(size_t(side) * side * 4);
    // 4 x 4 samples a pixel: smooth edges at 64 pixels without any filtering library.
    constexpr int kSub = 4;
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba c = Sample((px + (sx + 0.5f) / kSub) / side, (py + (sy + 0.5f) / kSub) / side);
                    // Colours weighted by coverage, so a half-covered pixel keeps the shape's colour.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* p = &image.rgba[(size_t(py) * side + px) * 4];
            const float n = kSub * kSub;
            auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            p[0] = a > 0 ? byte(r / a) : 0;
            p[1] = a > 0 ? byte(g / a) : 0;
            p[2] = a > 0 ? byte(b / a) : 0;
            p[3] = byte(a / n);
        }
    }
    return image;
}

} // namespace farming
