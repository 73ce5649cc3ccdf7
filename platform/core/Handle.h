#pragma once
// Weak references. A Handle<T> names an object or component by slot and generation; once the target
// is destroyed the slot's generation moves on and every old handle reads as null. Handles are how
// anything refers to another object across frames: nothing dangles, and a stale reference is caught,
// not followed.
#include "platform/core/Check.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct HandleSlot {
    Object* target = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
// Process-wide slot table. Slots are handed out lazily, the first time a handle to an object is taken,
// so objects nobody refers to cost nothing here.
class HandleTable {
public:
    static uint32_t Acquire(Object* target); // returns a slot index > 0
    static void Release(uint32_t slot);      // the target died: bump the generation
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot == 0 || slot >= count_) return nullptr;
        const HandleSlot& s = slots_[slot];
        return s.generation == generation ? s.target : nullptr;
    }
    static uint32_t Generation(uint32_t slot) { return slots_[slot].generation; }

private:
    static HandleSlot* slots_;
    static uint32_t count_;
    static uint32_t capacity_;
    static uint32_t freeHead_;
};
// "Handle<engine::Rigidbody>: the target is destroyed or was never set", the type read from the
// compiler's own spelling of the dereferencing function.
std::string DeadHandleMessage(std::string_view prettyFunction);
// Following a dead handle: logs file, line and DeadHandleMessage, then aborts, in every build.
[[noreturn]] void DeadHandleFollowed(const char* file, int line, std::string_view prettyFunction);
} // namespace detail

// Base of everything a handle can name (scene objects and components).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The slot for handles, taken on first use.
    uint32_t HandleSlot() {
        if (handleSlot_ == 0) handleSlot_ = detail::HandleTable::Acquire(this);
        return handleSlot_;
    }
    // Whether a handle to this object was ever taken: something refers to it by handle.
    bool referenced() const { return handleSlot_ != 0; }

protected:
    ~Object() {
        if (handleSlot_ != 0) detail::HandleTable::Release(handleSlot_);
    }
    // Called by the owner when the object is logically dead but its memory is still in use.
    void ReleaseHandles() {
        if (handleSlot_ != 0) detail::HandleTable::Release(handleSlot_);
        handleSlot_ = 0;
    }

private:
    uint32_t handleSlot_ = 0;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Explicit both ways: a weak reference must not turn into a raw pointer (or back) unnoticed.
    explicit Handle(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    void Reset(T* target = nullptr) {
        if (!target) {
            slot_ = 0;
            generation_ = 0;
            return;
        }
        Object* base = AsObject(target);
        slot_ = base->HandleSlot();
        generation_ = detail::HandleTable::Generation(slot_);
    }

    // The target, or null once it has been destroyed.
    T* get() const {
        Object* o = detail::HandleTable::Resolve(slot_, generation_);
        return o ? FromObject(o) : nullptr;
    }
    // Following a dead handle is a bug, not a null check: say which kind of target was gone. This stays
    // on in the player's build too, where it stops the game with that line instead of a crash on null:
    // no stand-in target would be sound (a component outside any object, with no world behind it, only
    // moves the crash to the next call), and the branch is one compare on a pointer get() just read.
    T* operator->() const {
        T* p = get();
        if (!p) [[unlikely]]
            detail::DeadHandleFollowed(__FILE__, __LINE__, __PRETTY_FUNCTION__);
        return p;
    }
    T& operator*() const {
        T* p = get();
        if (!p) [[unlikely]]
            detail::DeadHandleFollowed(__FILE__, __LINE__, __PRETTY_FUNCTION__);
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Identity rather than target: the same slot and the same generation. Two handles to one object
    // that has since died stay identical, and a handle never matches one to a newer object that took
    // over the freed memory (or the slot), which comparing addresses cannot tell apart.
    template <class U> bool SameIdentity(const Handle<U>& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_;
    }

private:
    template <class U> friend class Handle;
    static Object* AsObject(T* t) { return static_cast<Object*>(t); }
    static T* FromObject(Object* o) { return static_cast<T*>(o); }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine
