/*
 * Compares, blends and packs colours, with alpha treated like the other channels throughout.
 */
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

namespace engine {

bool Color::operator==(Color o) const {
    Color d = *this - o;
    // This is a squared distance, so colours less than about 1e-5 apart compare equal.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Color::ToRGBA8(uint8_t out[4]) const {
    const float c[4] = {r, g, b, a};
    // Clamping first keeps a channel of 1.5 from overflowing the byte.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c[i]) * 255.0f));
}

} // namespace engine
