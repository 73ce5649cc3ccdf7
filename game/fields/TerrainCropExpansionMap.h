#pragma once
// The crop map's pixel coding, header only so the build's crop map tool writes exactly what the game
// reads. One RGBA8 pixel a cell: red the kind (wheat 0.1, barley 0.2, maize 0.3, sugar beet 0.4, 0 for
// none), green the stage / 10, blue and alpha 1. The read thresholds lie halfway between the written
// values, so every kind and stage survives 8-bit storage exactly.
#include "game/specializations/CropType.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cropmap {

inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

inline void EncodePixel(CropType kind, int32_t state, uint8_t out[4]) {
    const int k = static_cast<int>(kind);
    const bool crop = k >= 1 && k <= 4;
    out[0] = crop ? ToByte(0.1f * static_cast<float>(k)) : 0;
    out[1] = crop ? ToByte(static_cast<float>(std::clamp(state, 0, 10)) / 10.0f) : 0;
    out[2] = 255;
    out[3] = 255;
}

inline CropType DecodeKind(uint8_t red) {
    const float r = red / 255.0f;
    if (r < 0.05f) return CropType::noCrop;
    if (r <= 0.15f) return CropType::wheat;
    if (r <= 0.25f) return CropType::barley;
    if (r <= 0.35f) return CropType::maize;
    if (r <= 0.45f) return CropType::sugarBeet;
    return CropType::noCrop;
}

// Halves go to the even stage.
inline int32_t DecodeStage(uint8_t green) {
    return static_cast<int32_t>(std::nearbyint(green / 255.0f * 10.0f));
}

} // namespace cropmap
