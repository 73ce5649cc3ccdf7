#pragma once
// Counts the ploughed texels of the field-state texture a slice of rows at a time, so that a whole count
// of the farm's million texels spreads over half a second of frames (32 rows of 1024 a frame, some
// 15 microseconds) instead of lying in one. A texel is ploughed when it is field ground (alpha 0.5 or
// more) and shows the plough's red, within the half-unit distance the dump's layer count allows.
#include <cstdint>

namespace engine {
class Texture2D;
}

class PloughedTexelTally {
public:
    explicit PloughedTexelTally(int rowsPerStep = 32) : rowsPerStep_(rowsPerStep) {}

    // Counts the next rows of `state`, wrapping to the top once the last has been counted; a texture other
    // than the one counted so far (or none) starts over.
    void Step(const engine::Texture2D* state);
    // The last whole count, -1 until one is done.
    int64_t Count() const { return count_; }
    // Forgets the count and starts again at the top.
    void Reset();

    static bool IsPloughed(const uint8_t* texel);

private:
    int rowsPerStep_;
    const engine::Texture2D* texture_ = nullptr;
    int row_ = 0;
    int64_t running_ = 0;
    int64_t count_ = -1;
};
