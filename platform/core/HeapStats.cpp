#include "platform/core/HeapStats.h"

namespace engine {

namespace {
// Constant-initialised, so an install from another file's static set-up finds them ready.
const std::atomic<uint64_t>* gAllocations = nullptr;
const std::atomic<int64_t>* gLiveBytes = nullptr;
} // namespace

void HeapStats::Install(const std::atomic<uint64_t>* allocations, const std::atomic<int64_t>* liveBytes) {
    gAllocations = allocations;
    gLiveBytes = liveBytes;
}
bool HeapStats::available() {
    return gAllocations != nullptr;
}
uint64_t HeapStats::allocations() {
    return gAllocations ? gAllocations->load(std::memory_order_relaxed) : 0;
}
int64_t HeapStats::liveBytes() {
    return gLiveBytes ? gLiveBytes->load(std::memory_order_relaxed) : 0;
}

} // namespace engine
