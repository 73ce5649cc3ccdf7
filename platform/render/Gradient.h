#pragma once
// A colour gradient over 0 ... 1: colour keys and alpha keys blended separately (or stepped).
#include "platform/math/Color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    enum class Mode { Blend, Fixed };
    Mode mode = Mode::Blend;

    // Keys are kept sorted by time; at most 8 of each, as extra keys add nothing a designer uses.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Before the first key: the first key's value; after the last: the last's. No keys: white, opaque.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

} // namespace engine
