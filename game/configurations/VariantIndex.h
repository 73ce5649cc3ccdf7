#pragma once
// The index wrap shared by the three variant components and a vehicle's active hitched object: stepping
// forward from the last entry gives the first, stepping back from the first gives the last, and an empty
// list always gives 0.
#include <cstddef>
#include <cstdint>

inline int32_t WrapVariantIndex(int32_t value, std::size_t count) {
    const int32_t last = static_cast<int32_t>(count) - 1;
    if (value > last) return 0;
    if (value < 0) return last < 0 ? 0 : last;
    return value;
}
