/*
 * Serves small blocks from one free list and one moving cursor per size class, and passes sizes
 * over 512 to operator new. Allocate tries the free list first, then the current chunk, then a
 * fresh chunk. Free needs the same size that Allocate got, because blocks carry no header to tell
 * their class.
 */
#include "platform/core/Pool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace engine::pool {
namespace {
constexpr std::size_t kGranule = 8;
constexpr std::size_t kMaxPooled = 512;
constexpr std::size_t kChunkBytes = 256 * 1024;

// Lives inside the freed block itself, so a block must have room for a pointer.
struct FreeNode {
    FreeNode* next;
};
struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};
struct Pools {
    SizeClass classes[kMaxPooled / kGranule + 1];
    std::vector<void*> chunks;
    std::size_t reserved = 0;
    ~Pools() {
        for (void* c : chunks)
            ::operator delete(c);
    }
};
Pools& Get() {
    static Pools p;
    return p;
}
} // namespace

void* Allocate(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    // Plain allocations under the sanitizer, so it sees every use after free.
    return ::operator new(size);
#else
    if (size > kMaxPooled) return ::operator new(size);
    // Rounds up to a multiple of 8: 20 becomes 24, served by class 3.
    std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    Pools& p = Get();
    SizeClass& c = p.classes[rounded / kGranule];
    if (c.free) {
        FreeNode* n = c.free;
        c.free = n->next;
        return n;
    }
    // What is left of the old chunk goes unused: blocks of 24 fill 262128 of its 262144 bytes and
    // leave 16.
    if (c.cursor + rounded > c.end) {
        // Through operator new like every other allocation, so a counting heap sees the pools too.
        char* chunk = static_cast<char*>(::operator new(kChunkBytes));
        p.chunks.push_back(chunk);
        p.reserved += kChunkBytes;
        c.cursor = chunk;
        c.end = chunk + kChunkBytes;
    }
    void* r = c.cursor;
    c.cursor += rounded;
    return r;
#endif
}

void Free(void* ptr, std::size_t size) {
    if (!ptr) return;
#if defined(__SANITIZE_ADDRESS__)
    (void)size;
    ::operator delete(ptr);
#else
    if (size > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    SizeClass& c = Get().classes[rounded / kGranule];
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = c.free;
    c.free = n;
#endif
}

std::size_t BytesReserved() {
    // Blocks over 512 bytes are not counted.
    return Get().reserved;
}

} // namespace engine::pool
