#pragma once
// What an implement's fill unit holds. Fixed values.
#include <cstdint>

enum class FillType : int32_t {
    empty = 0,
    seed = 1,
    fertilizer = 2,
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(sizeof(FillType) == sizeof(int32_t));
