/*
 * Builds small square icons in code by asking a colour function about each pixel and storing its
 * answer in a new texture, which is then wrapped in a named sprite. Each picture is a chain of
 * shape tests in which the first match returns, so shapes tested earlier lie in front of later
 * ones. Nothing is cached: every call to a public function paints its sprites again. There is one
 * sample per pixel, so edges are hard.
 */
#include "content/common/FarmIcons.h"

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace farming {

namespace {

constexpr int kSize = 64;

// Paints a texture from a function of the pixel centre in -1 ... 1 (y up); transparent where it
// returns alpha 0.
std::shared_ptr<Sprite> Draw(const std::string& name, const std::function<Color(float, float)>& at) {
    auto tex = std::make_shared<Texture2D>(kSize, kSize, TextureFormat::RGBA8, false);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampling at pixel centres keeps the picture symmetric: columns 0 and 63 give u =
            // -0.984 and 0.984, and no pixel falls exactly on 0.
            const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
            tex->SetPixel(x, y, at(u, v));
        }
    tex->Apply(false);
    return Sprite::Create(tex, name);
}

// Turns the offset from the centre back by the angle, then tests it against an upright ellipse. A
// positive angle tilts the top of a tall ellipse to the left. Both radii must be non-zero.
bool InEllipse(float u, float v, float cx, float cy, float rx, float ry, float angleDeg = 0) {
    const float a = angleDeg * Mathf::Deg2Rad;
    const float du = u - cx, dv = v - cy;
    const float x = du * std::cos(a) + dv * std::sin(a), y = -du * std::sin(a) + dv * std::cos(a);
    return (x * x) / (rx * rx) + (y * y) / (ry * ry) <= 1.0f;
}

const Color kClear{0, 0, 0, 0};

// An ear of grain: a stalk and paired kernels up it; bearded (awns) for barley.
std::shared_ptr<Sprite> Ear(const std::string& name, Color kernel, bool awns) {
    return Draw(name, [=](float u, float v) {
        if (std::fabs(u) < 0.05f && v < 0.2f && v > -0.95f) return Color{0.55f, 0.45f, 0.2f, 1};
        for (int i = 0; i < 5; ++i) {
            const float y = -0.2f + i * 0.22f;
            if (InEllipse(u, v, -0.14f, y, 0.12f, 0.2f, -25) || InEllipse(u, v, 0.14f, y, 0.12f, 0.2f, 25))
                return kernel;
            // Taking the absolute value of u draws both sides at once. Each awn starts at 0.28
            // from the middle and leans out to 0.55 at its tip, 0.45 higher.
            if (awns && std::fabs(std::fabs(u) - (0.28f + (v - y) * 0.6f)) < 0.025f && v > y && v < y + 0.45f)
                return Color{kernel.r * 0.8f, kernel.g * 0.8f, kernel.b * 0.6f, 1};
        }
        if (InEllipse(u, v, 0, 0.88f, 0.08f, 0.12f)) return kernel;
        return kClear;
    });
}

} // namespace

// The order of the pushes fixes each icon's index, so a new crop belongs at the end unless users
// of the indices change too.
std::vector<std::shared_ptr<Sprite>> CropIcons() {
    std::vector<std::shared_ptr<Sprite>> icons;
    icons.push_back(Ear("wheat", {0.93f, 0.76f, 0.3f, 1}, false));
    icons.push_back(Ear("barley", {0.85f, 0.8f, 0.45f, 1}, true));
    icons.push_back(Draw("maize", [](float u, float v) {
        // A cob in its husk leaves.
        if (InEllipse(u, v, 0, 0.05f, 0.28f, 0.72f)) {
            // Adding 10 keeps the value positive across the cob (6.64 to 13.36), so the stripes do
            // not mirror around the middle.
            const bool row = std::fmod(std::fabs(u * 12.0f + 10.0f), 2.0f) < 1.0f;
            const bool kernel = std::fmod(std::fabs(v * 14.0f + 10.0f), 2.0f) < 1.4f;
            return row && kernel ? Color{0.98f, 0.8f, 0.15f, 1} : Color{0.9f, 0.65f, 0.1f, 1};
        }
        if (InEllipse(u, v, -0.3f, -0.35f, 0.16f, 0.6f, 20) ||
            InEllipse(u, v, 0.3f, -0.35f, 0.16f, 0.6f, -20))
            return Color{0.35f, 0.65f, 0.22f, 1};
        return kClear;
    }));
    icons.push_back(Draw("sugarBeet", [](float u, float v) {
        // A white root, tapering down, with green leaves on top.
        if (v < 0.25f && v > -0.9f && std::fabs(u) < 0.42f * (v + 0.95f) / 1.2f)
            return Color{0.95f, 0.92f, 0.85f, 1};
        if (InEllipse(u, v, -0.25f, 0.55f, 0.14f, 0.35f, 30) ||
            InEllipse(u, v, 0.25f, 0.55f, 0.14f, 0.35f, -30) || InEllipse(u, v, 0, 0.62f, 0.12f, 0.35f))
            return Color{0.25f, 0.6f, 0.2f, 1};
        return kClear;
    }));
    icons.push_back(Draw("silage", [](float u, float v) {
        // A heap of chopped green fodder.
        if (v > -0.7f && v < 0.55f - u * u * 1.1f) {
            const float speck = std::sin(u * 37.0f) * std::sin(v * 41.0f);
            return speck > 0.6f ? Color{0.55f, 0.7f, 0.25f, 1} : Color{0.38f, 0.55f, 0.18f, 1};
        }
        return kClear;
    }));
    return icons;
}

std::shared_ptr<Sprite> SeedIcon() {
    return Draw("seedBag", [](float u, float v) {
        if (std::fabs(u) < 0.55f && v > -0.85f && v < 0.45f) return Color{0.88f, 0.82f, 0.66f, 1};
        if (std::fabs(u) < 0.3f && v >= 0.45f && v < 0.7f) return Color{0.8f, 0.72f, 0.55f, 1};
        return kClear;
    });
}

std::shared_ptr<Sprite> WorkIcon() {
    return Draw("workGear", [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        // The cosine peaks eight times a turn, giving eight teeth, and joins up where atan2 jumps
        // from pi to -pi.
        const float tooth = std::cos(a * 8.0f) > 0.3f ? 0.92f : 0.72f;
        if (r < tooth && r > 0.28f) return Color{1, 1, 1, 1};
        return kClear;
    });
}

} // namespace farming
