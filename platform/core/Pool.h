#pragma once
// Size-class pools for scene objects and components. Crop fields create and destroy hundreds of
// thousands of small objects; carving them from large blocks saves the allocator's per-block header and
// keeps neighbours together in memory. Freed blocks are kept for reuse, never returned.
#include <cstddef>

namespace engine::pool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);
// Bytes held in pool blocks (used or free), for the benchmarks.
std::size_t BytesReserved();

} // namespace engine::pool
