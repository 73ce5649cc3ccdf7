// The counting heap sees everything the program holds, the engine's object pools included, and reports
// it through HeapStats (what the farm's dump reads). Its own binary: the counting heap replaces the
// global operator new for the whole binary.
#include "platform/core/CountingHeap.h"
#include "platform/core/HeapStats.h"
#include "platform/core/Pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(HeapStats, ReportTheCountingHeapsFigures) {
    ASSERT_TRUE(engine::HeapStats::available());
    const uint64_t before = engine::HeapStats::allocations();
    const int64_t liveBefore = engine::HeapStats::liveBytes();
    auto block = std::make_unique<std::vector<char>>(1 << 20);
    EXPECT_EQ(engine::HeapStats::allocations(), before + 2);
    EXPECT_GE(engine::HeapStats::liveBytes(), liveBefore + (1 << 20));
    block.reset();
    EXPECT_LT(engine::HeapStats::liveBytes(), liveBefore + (1 << 20));
}

// Scene objects and components come from pools of large chunks; a chunk the heap did not count hid
// tens of megabytes of a crop field from every figure.
TEST(HeapStats, ThePoolsChunksAreCounted) {
    const std::size_t reserved = engine::pool::BytesReserved();
    const int64_t live = engine::HeapStats::liveBytes();
    std::vector<void*> blocks;
    // Enough small blocks of one size to need a new chunk, whatever the class held before.
    for (int i = 0; i < 10000 && engine::pool::BytesReserved() == reserved; ++i)
        blocks.push_back(engine::pool::Allocate(40));
    const std::size_t grown = engine::pool::BytesReserved() - reserved;
    const int64_t liveGrowth = engine::HeapStats::liveBytes() - live;
    for (void* p : blocks)
        engine::pool::Free(p, 40);
    if (grown == 0) GTEST_SKIP() << "no pooling in this build (the sanitizer sees plain allocations)";
    EXPECT_GE(liveGrowth, static_cast<int64_t>(grown));
}

} // namespace
