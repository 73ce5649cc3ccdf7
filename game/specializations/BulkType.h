#pragma once
// The kind of a swath cell lying on the ground. Fixed values: they are written to the swath file.
#include <cstdint>

enum class BulkType : int32_t {
    noBulk = 0,
    straw = 1,
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(sizeof(BulkType) == sizeof(int32_t));
