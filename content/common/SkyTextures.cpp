/*
 * Paints a sky on the CPU, then hands the finished pixels to the texture. Each texel becomes a
 * view direction, takes its colour from the vertical gradient and is then tinted by the glow.
 * Stars come last, because their brightness is compared with what is already in the buffer. Row 0
 * looks almost straight down.
 */
#include "content/common/SkyTextures.h"

#include "platform/math/Mathf.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace farming {

namespace {

// Inverse of the layout's atan2 formula: u = v = 0.5 gives (0, 0, 1), and u = 0.75 turns a quarter
// to +X. The result has unit length, so dot products with it are cosines.
Vector3 DirectionAt(float u, float v) {
    const float azimuth = (u - 0.5f) * 2.0f * Mathf::PI;
    const float elevation = (v - 0.5f) * Mathf::PI;
    const float c = std::cos(elevation);
    return {std::sin(azimuth) * c, std::sin(elevation), std::cos(azimuth) * c};
}

} // namespace

std::shared_ptr<Texture2D> MakeSkyTexture(const SkyLook& look) {
    const int w = std::max(look.width, 4), h = std::max(look.height, 4);
    auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA8, false);
    texture->name = look.name;
    texture->filterMode = FilterMode::Bilinear;
    texture->wrapMode = WrapMode::Repeat;

    const bool glow = look.glowDirection.sqrMagnitude() > 0.0f;
    const Vector3 glowDir = glow ? look.glowDirection.normalized() : Vector3::zero();
    const float glowCos = std::cos(look.glowRadius * Mathf::Deg2Rad);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const float v = (y + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w;
            const Vector3 d = DirectionAt(u, v);
            Color c;
            if (d.y >= 0.0f) {
                // The sky pales quickly towards the horizon, as a real one does.
                c = Color::Lerp(look.horizon, look.zenith, std::pow(d.y, 0.45f));
            } else {
                c = Color::Lerp(look.horizon, look.ground, std::min(1.0f, -d.y * 6.0f));
            }
            if (glow) {
                // k is 1 at the centre and 0 at the rim. With a radius of 30 degrees, a texel 15
                // degrees off gives (0.966 - 0.866) / 0.134, about 0.75, which is squared below to
                // 0.56.
                const float k = (Vector3::Dot(d, glowDir) - glowCos) / (1.0f - glowCos);
                if (k > 0.0f) {
                    // Strongest at the centre and along the horizon below it.
                    const float strength = k * k * (d.y >= 0.0f ? 1.0f : std::max(0.0f, 1.0f + d.y * 8.0f));
                    c = Color::Lerp(c, look.glowColor, std::min(1.0f, strength));
                }
            }
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
            p[3] = 255;
        }
    }

    // Stars: single bright texels above the horizon, fewer near it where the haze hides them.
    uint32_t seed = 0x9e3779b9u;
    // A xorshift step; the state must not start at zero, since zero would map to itself forever.
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    // Each star takes three draws, so a larger count keeps the earlier stars where they were.
    for (int i = 0; i < look.stars; ++i) {
        const int x = static_cast<int>(next() % static_cast<uint32_t>(w));
        const int y = h / 2 + 2 + static_cast<int>(next() % static_cast<uint32_t>(h / 2 - 2));
        // With h = 256 the stars lie in rows 130 to 255, and full brightness starts 39 rows above
        // the middle.
        const float haze = std::min(1.0f, (y - h / 2) / (h * 0.15f));
        const float brightness = (0.45f + 0.55f * (next() % 1000) / 1000.0f) * haze;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint8_t>(std::max<float>(p[k], brightness * (k == 2 ? 255.0f : 235.0f)));
    }
    texture->SetPixels32(pixels.data());
    texture->Apply(false);
    return texture;
}

} // namespace farming
