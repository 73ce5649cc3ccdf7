/*
 * Wraps textures as sprites and draws a few white shapes in code. Each shape function looks up its
 * key in one shared cache and builds the texture only on a miss; Circle, Ring and RoundedRect pass
 * a point test to Bake, while Gradient writes its single row of pixels itself. The cache keeps a
 * reference to each shape, so it outlives the images that show it.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->name = std::move(name);
    return s;
}

namespace {
// Coverage of a shape sampled 4 x 4 per pixel, so edges are smooth at any size they are drawn.
template <class Inside> std::shared_ptr<Sprite> Bake(int w, int h, const char* name, Inside inside) {
    auto tex = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA8, true);
    tex->name = name;
    tex->wrapMode = WrapMode::Clamp;
    tex->filterMode = FilterMode::Bilinear;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) ? 1 : 0;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Colour is white even where alpha is 0, so bilinear filtering at an edge blends in no
            // dark fringe.
            p[0] = p[1] = p[2] = 255;
            // Alpha is the share of the 16 samples inside the shape: 8 hits give 8 * 255 / 16 =
            // 127.
            p[3] = static_cast<uint8_t>(hits * 255 / 16);
        }
    tex->SetPixels32(px.data());
    tex->Apply(true);
    return Sprite::Create(tex, name);
}

// The key is a shape number, the size and one extra parameter; a new shape needs a number of its
// own, or it would return another shape's sprite.
std::map<std::tuple<int, int, int>, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Sprite>> c;
    return c;
}
} // namespace

std::shared_ptr<Sprite> ProceduralSprites::Circle(int d) {
    d = std::max(d, 2);
    // A miss inserts an empty pointer, and the reference lets the new sprite be stored in place.
    // Callers share that object, so changing its fields changes it for everyone.
    auto& s = Cache()[{0, d, 0}];
    if (!s) {
        float r = d * 0.5f;
        s = Bake(d, d, "Circle",
                 [r](float x, float y) { return (x - r) * (x - r) + (y - r) * (y - r) <= r * r; });
    }
    return s;
}

std::shared_ptr<Sprite> ProceduralSprites::Ring(int d, float thickness) {
    d = std::max(d, 2);
    auto& s = Cache()[{1, d, static_cast<int>(thickness * 1000)}];
    if (!s) {
        // Thickness is a fraction of the diameter: for 128 and 0.12, r is 64 and ri is 64 * 0.76 =
        // 48.64, a band of 15.36 pixels.
        float r = d * 0.5f, ri = r * (1.0f - std::clamp(thickness, 0.0f, 1.0f) * 2.0f);
        s = Bake(d, d, "Ring", [r, ri](float x, float y) {
            float q = (x - r) * (x - r) + (y - r) * (y - r);
            return q <= r * r && q >= ri * ri;
        });
    }
    return s;
}

std::shared_ptr<Sprite> ProceduralSprites::RoundedRect(int size, int radius) {
    size = std::max(size, 2);
    // Limiting the radius to half the size keeps rad <= n - rad, which std::clamp needs below. It
    // happens before the lookup, so oversized radii share one sprite.
    radius = std::clamp(radius, 0, size / 2);
    auto& s = Cache()[{2, size, radius}];
    if (!s) {
        float n = static_cast<float>(size), rad = static_cast<float>(radius);
        s = Bake(size, size, "RoundedRect", [n, rad](float x, float y) {
            // This is the nearest point of the inner rectangle. For n = 64 and rad = 16, the point
            // (2, 2) measures from (16, 16): 196 + 196 = 392 exceeds 256, so it lies outside.
            float cx = std::clamp(x, rad, n - rad), cy = std::clamp(y, rad, n - rad);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad;
        });
        s->borderLeft = s->borderBottom = s->borderRight = s->borderTop = rad;
    }
    return s;
}

std::shared_ptr<Sprite> ProceduralSprites::Gradient(int width) {
    // At least two columns keep the divisor width - 1 above zero; alpha runs from exactly 0 in the
    // first to 1 in the last.
    width = std::max(width, 2);
    auto& s = Cache()[{3, width, 0}];
    if (!s) {
        auto tex = std::make_shared<Texture2D>(width, 1, TextureFormat::RGBA8, false);
        tex->name = "Gradient";
        tex->wrapMode = WrapMode::Clamp;
        for (int x = 0; x < width; ++x)
            tex->SetPixel(x, 0, Color{1, 1, 1, x / static_cast<float>(width - 1)});
        tex->Apply(false);
        s = Sprite::Create(tex, "Gradient");
    }
    return s;
}

} // namespace engine
