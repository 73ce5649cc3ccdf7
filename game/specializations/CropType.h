#pragma once
// A crop kind; the same values name what is sown, harvested or loaded. They reach the field save files
// and index per-crop arrays, so they are fixed: never renumber them.
#include <cstdint>
#include <type_traits>

enum class CropType : int32_t {
    noCrop = 0,
    wheat = 1,
    barley = 2,
    maize = 3,
    sugarBeet = 4,
    silage = 5,
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(std::is_same_v<std::underlying_type_t<CropType>, int32_t>);

// Per-crop arrays (icons and the like) start at wheat: index = value - 1. noCrop has no entry, so the
// result is -1 for it; callers skip negative indices.
constexpr int CropArrayIndex(CropType crop) {
    return static_cast<int>(crop) - 1;
}
