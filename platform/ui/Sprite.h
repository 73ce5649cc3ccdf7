#pragma once
// A sprite is a region of a texture. Images hold sprites by shared pointer, so taking a picture away and
// putting it back (a pressed icon) costs nothing, and a procedural texture lives as long as anything shows
// it.
#include <memory>
#include <string>

namespace engine {

class Texture2D;

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Edges that a sliced image keeps unstretched, in texture pixels (left, bottom, right, top).
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    std::string name;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = {});
};

// Shapes drawn by code at start-up (white, so an image's colour tints them). Cached: every call with the
// same arguments returns the same sprite.
struct ProceduralSprites {
    static std::shared_ptr<Sprite> Circle(int diameter = 128);
    static std::shared_ptr<Sprite> Ring(int diameter = 128, float thicknessFraction = 0.12f);
    // Its borders are the corner radius, so a sliced image keeps round corners at any size.
    static std::shared_ptr<Sprite> RoundedRect(int size = 64, int radius = 16);
    // A horizontal gradient from transparent to white; for fills and bars.
    static std::shared_ptr<Sprite> Gradient(int width = 64);
};

} // namespace engine
