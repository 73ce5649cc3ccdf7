#pragma once
// The game's two shared accent colours (RGBA, 0 ... 1).
#include "platform/math/Color.h"

struct CustomColors {
    CustomColors() = delete;
    // Pressed buttons: (0, 207, 255) of 255.
    static constexpr engine::Color turquise{0.0f, 0.8117647f, 1.0f, 1.0f};
    // The work icon while an implement works.
    static constexpr engine::Color orange{0.9811321f, 0.6708686f, 0.0f, 1.0f};
};
