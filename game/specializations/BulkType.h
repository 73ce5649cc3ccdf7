#pragma once
// The kind of a swath cell lying on the ground. Fixed values: they are written to the swath file.
#include <cstdint>
#include <type_traits>

enum class BulkType : int32_t {
    noBulk = 0,
    straw = 1,
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(std::is_same_v<std::underlying_type_t<BulkType>, int32_t>);
