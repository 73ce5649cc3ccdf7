#pragma once
// A parameterless action bound to one target: the pending "attach" offer of a hitch search. Two
// delegates are equal when they name the same target and the same operation, which is how a search
// that has nothing to offer withdraws its own offer and never another search's.
//
// The target is held weakly when it is a component: invoking an action whose target has been destroyed
// does nothing, so an offer left behind by a vehicle that went away can never call into freed memory.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class MethodDelegate {
public:
    MethodDelegate() = default;
    MethodDelegate(std::nullptr_t) {}

    template <class T> MethodDelegate(T* target, void (T::*operation)()) : target_(target) {
        if (!target) return;
        static_assert(sizeof(operation) <= sizeof(Bytes), "operation pointer does not fit");
        std::memcpy(operation_.data(), &operation, sizeof(operation));
        type_ = std::type_index(typeid(T));
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            life_ = engine::Handle<engine::Component>(static_cast<engine::Component*>(target));
            weak_ = true;
        }
        call_ = [target, operation] { (target->*operation)(); };
    }

    // Calls the operation on its target; nothing when empty or when the target is gone.
    void Invoke() const {
        if (!call_) return;
        if (weak_ && !life_) return;
        call_();
    }
    void operator()() const { Invoke(); }

    bool IsSet() const { return static_cast<bool>(call_); }
    explicit operator bool() const { return IsSet(); }
    const void* target() const { return target_; }

    bool operator==(const MethodDelegate& o) const {
        if (!IsSet() || !o.IsSet()) return IsSet() == o.IsSet();
        // A component target is compared by its handle, not its address: a new component that took over
        // a destroyed target's memory is another target, so a stale offer never matches a fresh one.
        const bool sameTarget =
            weak_ || o.weak_ ? weak_ == o.weak_ && life_.SameIdentity(o.life_) : target_ == o.target_;
        return sameTarget && type_ == o.type_ && operation_ == o.operation_;
    }
    bool operator==(std::nullptr_t) const { return !IsSet(); }

private:
    using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;
    const void* target_ = nullptr;
    Bytes operation_{};
    std::type_index type_ = std::type_index(typeid(void));
    engine::Handle<engine::Component> life_;
    bool weak_ = false;
    std::function<void()> call_;
};
