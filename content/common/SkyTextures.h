#pragma once
// Sky pictures drawn by code, in the layout the blended sky and the reflection lookup read: equirectangular,
// u = azimuth (atan2(x, z) / 2 pi + 0.5), v = elevation (0 straight down, 0.5 the horizon, 1 overhead).
// A sky is a vertical gradient from the ground through the horizon to the zenith, with an optional glow
// round a direction (the sun low over the horizon) and an optional field of stars.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace farming {

struct SkyLook {
    std::string name;
    engine::Color zenith;
    engine::Color horizon;
    engine::Color ground;
    engine::Vector3 glowDirection{0, 0, 0}; // towards the glow's centre; zero: no glow
    engine::Color glowColor{0, 0, 0, 1};
    float glowRadius = 30.0f; // degrees where the glow has faded to nothing
    int stars = 0;            // how many, scattered over the upper half
    int width = 512, height = 256;
};

// A fresh texture (bilinear, clamped at the poles, repeating round the horizon). The same look gives the
// same picture on every run: the stars come from a fixed sequence, not the game's random numbers.
std::shared_ptr<engine::Texture2D> MakeSkyTexture(const SkyLook& look);

} // namespace farming
