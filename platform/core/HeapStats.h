#pragma once
// What a counting heap (platform/core/CountingHeap.h) has seen, for reports such as the dump's stats.
// A binary that carries the counting heap installs its counters before main; without one, available()
// is false and the figures read 0.
#include <atomic>
#include <cstdint>

namespace engine {

class HeapStats {
public:
    // Called once by the counting heap; the counters live as long as the program.
    static void Install(const std::atomic<uint64_t>* allocations, const std::atomic<int64_t>* liveBytes);
    static bool available();
    // Heap allocations since the program started.
    static uint64_t allocations();
    // Bytes the heap holds now (as the allocator rounds them).
    static int64_t liveBytes();
};

} // namespace engine
