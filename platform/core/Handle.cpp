/*
 * Keeps one growable array of slots in which weak handles look up their targets. Acquire takes a
 * slot from the free list, or else the next unused index; Release clears it, raises its generation
 * and puts it back on that list, so a slot must be released once per Acquire.
 */
#include "platform/core/Handle.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::detail {

HandleSlot* HandleTable::slots_ = nullptr;
uint32_t HandleTable::count_ = 0;
uint32_t HandleTable::capacity_ = 0;
uint32_t HandleTable::freeHead_ = 0;

uint32_t HandleTable::Acquire(Object* target) {
    uint32_t index;
    // A reused slot keeps the generation that Release raised, so handles to its former target
    // still miss.
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        if (count_ == 0) count_ = 1; // slot 0 means "no slot"
        if (count_ >= capacity_) {
            uint32_t cap = capacity_ ? capacity_ * 2 : 1024;
            auto* grown = static_cast<HandleSlot*>(std::realloc(slots_, sizeof(HandleSlot) * cap));
            if (!grown) std::abort();
            // realloc leaves the added part uninitialised; these slots must start at generation 1
            // with no target.
            for (uint32_t i = capacity_; i < cap; ++i)
                grown[i] = HandleSlot{};
            slots_ = grown;
            capacity_ = cap;
        }
        index = count_++;
    }
    slots_[index].target = target;
    slots_[index].nextFree = 0;
    return index;
}

void HandleTable::Release(uint32_t slot) {
    if (slot == 0 || slot >= count_) return;
    HandleSlot& s = slots_[slot];
    s.target = nullptr;
    ++s.generation; // every handle taken so far now misses
    s.nextFree = freeHead_;
    freeHead_ = slot;
}

std::string DeadHandleMessage(std::string_view prettyFunction) {
    return "Handle<" + std::string(TemplateArgument(prettyFunction)) +
           ">: the target is destroyed or was never set";
}

void DeadHandleFollowed(const char* file, int line, std::string_view prettyFunction) {
    AssertFailed(file, line, "the handle's target is alive", DeadHandleMessage(prettyFunction));
}

} // namespace engine::detail
