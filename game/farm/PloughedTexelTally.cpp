/*
 * Walks the texture a slice at a time, adding to a running sum that becomes the published count
 * once the last row is done. Readers therefore see whole counts, with each texel taken as it stood
 * when its row was read.
 */
#include "game/farm/PloughedTexelTally.h"

#include "platform/render/Texture2D.h"

#include <algorithm>

bool PloughedTexelTally::IsPloughed(const uint8_t* texel) {
    if (texel[3] < 128) return false;
    // Within 0.5 of pure red, in bytes: no other layer's colour lies that near it.
    const int r = 255 - texel[0], g = texel[1], b = texel[2];
    // The limit is 16256 in whole numbers. A texel of (200, 60, 60) gives 3025 + 3600 + 3600 =
    // 10225 and counts as ploughed.
    return r * r + g * g + b * b < 255 * 255 / 4;
}

void PloughedTexelTally::Reset() {
    texture_ = nullptr;
    row_ = 0;
    running_ = 0;
    count_ = -1;
}

void PloughedTexelTally::Step(const engine::Texture2D* state) {
    if (state != texture_) {
        // Reset also clears texture_, so the new pointer is stored after it.
        Reset();
        texture_ = state;
    }
    if (!state || state->width() <= 0 || state->height() <= 0) return;
    const int width = state->width(), height = state->height();
    const uint8_t* bytes = state->data32();
    // At least one row is taken, so a count always advances; 100 rows at 32 a step go as 32, 32,
    // 32 and 4.
    const int end = std::min(height, row_ + std::max(1, rowsPerStep_));
    for (int z = row_; z < end; ++z) {
        const uint8_t* texel = bytes + static_cast<size_t>(z) * width * 4;
        for (int x = 0; x < width; ++x, texel += 4)
            running_ += IsPloughed(texel) ? 1 : 0;
    }
    row_ = end;
    if (row_ < height) return;
    count_ = running_;
    running_ = 0;
    row_ = 0;
}
