#pragma once
// The heading file's pixel coding: the direction each texel of the field was worked in, kept beside the
// field-state image so furrows keep their direction across a restart. The rotation mask holds one of
// the 32 work headings (multiples of 11.25 degrees from -168.75 to 180); a pixel stores its step
// number 0 ... 31 in red (0 to 180 are steps 0 to 16, -168.75 to -11.25 steps 17 to 31), blue and alpha
// 255, so the image is exact in 8 bits and a red above 31 marks a damaged file.
#include <cmath>
#include <cstdint>

namespace headingmap {

inline constexpr float kStep = 11.25f;
inline constexpr int kSteps = 32;

inline uint8_t Encode(float heading) {
    if (!std::isfinite(heading)) return 0;
    const long step = std::lround(heading / kStep);
    return static_cast<uint8_t>(((step % kSteps) + kSteps) % kSteps);
}

// The heading of a stored step; only steps 0 ... 31 are headings.
inline float Decode(uint8_t step) {
    return step <= kSteps / 2 ? step * kStep : (static_cast<int>(step) - kSteps) * kStep;
}

inline bool Valid(uint8_t step) {
    return step < kSteps;
}

} // namespace headingmap
