/*
 * Stores colour and alpha keys in time order and evaluates each list on its own with one shared
 * sampling routine. Sampling stops at the first key not earlier than t, so it relies on the order
 * SetKeys establishes.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace engine {

void Gradient::SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
    std::stable_sort(c.begin(), c.end(), [](auto& x, auto& y) { return x.time < y.time; });
    std::stable_sort(a.begin(), a.end(), [](auto& x, auto& y) { return x.time < y.time; });
    // Cutting after the sort drops the latest keys, not the last ones passed in.
    if (c.size() > 8) c.resize(8);
    if (a.size() > 8) a.resize(8);
    colorKeys_ = std::move(c);
    alphaKeys_ = std::move(a);
}

namespace {
template <class Key, class Get, class T>
T Sample(const std::vector<Key>& keys, float t, bool fixed, Get get, T none, T (*lerp)(T, T, float)) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            // Fixed mode takes the key at the end of the interval. With keys at 0.25 and 0.75, t =
            // 0.5 returns the second key, while blending mixes them half and half.
            if (fixed) return get(keys[i]);
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}
float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}
Color LerpC(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
} // namespace

Color Gradient::Evaluate(float t) const {
    const bool fixed = mode == Mode::Fixed;
    Color c = Sample(
        colorKeys_, t, fixed, [](const GradientColorKey& k) { return k.color; }, Color::white(), &LerpC);
    // Replaces whatever alpha the colour keys carried.
    c.a = Sample(
        alphaKeys_, t, fixed, [](const GradientAlphaKey& k) { return k.alpha; }, 1.0f, &LerpF);
    return c;
}

} // namespace engine
