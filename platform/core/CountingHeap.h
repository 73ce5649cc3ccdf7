#pragma once
// A global operator new that counts every heap allocation of the binary, with the live and peak bytes,
// for the tests and benchmarks that prove a frame allocates nothing (the engine's object pools take
// their chunks through it too). Replacement allocation functions may not be inline, so this header
// defines them outright: include it in exactly one source file of a binary (the one that reads the
// counts). It installs its counters in HeapStats, where the dump reads them.
#include "platform/core/HeapStats.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace countingheap {

inline std::atomic<uint64_t> allocations{0};
inline std::atomic<int64_t> liveBytes{0};
inline std::atomic<int64_t> peakBytes{0};

inline void* Allocate(std::size_t n, std::size_t align = 0) {
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                : std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    const int64_t live = liveBytes.fetch_add(size) + size;
    int64_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

inline void Release(void* p) {
    if (!p) return;
    liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
    std::free(p);
}

inline const bool installed = (engine::HeapStats::Install(&allocations, &liveBytes), true);

// Heap allocations made while f runs.
template <class F> uint64_t AllocationsDuring(F&& f) {
    const uint64_t before = allocations.load();
    f();
    return allocations.load() - before;
}

} // namespace countingheap

void* operator new(std::size_t n) {
    return countingheap::Allocate(n);
}
void* operator new[](std::size_t n) {
    return countingheap::Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return countingheap::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return countingheap::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return countingheap::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return countingheap::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return countingheap::Allocate(n, static_cast<std::size_t>(a));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return countingheap::Allocate(n, static_cast<std::size_t>(a));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    countingheap::Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    countingheap::Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    countingheap::Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    countingheap::Release(p);
}
void operator delete(void* p) noexcept {
    countingheap::Release(p);
}
void operator delete[](void* p) noexcept {
    countingheap::Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countingheap::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countingheap::Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    countingheap::Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    countingheap::Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    countingheap::Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    countingheap::Release(p);
}
