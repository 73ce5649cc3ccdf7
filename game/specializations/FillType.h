#pragma once
// What an implement's fill unit holds. Fixed values.
#include <cstdint>
#include <type_traits>

enum class FillType : int32_t {
    empty = 0,
    seed = 1,
    fertilizer = 2,
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(std::is_same_v<std::underlying_type_t<FillType>, int32_t>);
