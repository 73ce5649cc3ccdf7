#pragma once
// What an implement's fill unit holds. Fixed values.
#include <cstdint>

enum class FillType : int32_t {
    empty = 0,
    seed = 1,
    fertilizer = 2,
};
