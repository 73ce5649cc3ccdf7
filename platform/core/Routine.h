#pragma once
// Stepped routines: C++20 coroutines that run across frames.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   blink = Blink();          // created, not started
//   StartRoutine(blink);      // runs at once up to its first wait
//   StopRoutine(blink);       // suspended where it waits
//   StartRoutine(blink);      // continues at once after that wait (the rest of the wait is dropped)
//
// A Routine is a shared handle to the coroutine frame: a field may keep it to stop and restart it,
// and the scheduler keeps it alive while it runs, so a routine may replace itself in its field by a
// fresh instance without destroying the frame it is running in.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Component;

// Wait until the next frame's routine pass.
struct NextFrame {};
// Wait a number of scaled seconds (nothing advances while the time scale is 0); always at least a frame.
struct WaitSeconds {
    float seconds = 0.0f;
};

class Routine {
public:
    enum class State : uint8_t { Created, Running, Stopped, Done };

    struct promise_type {
        int refs = 0;
        State state = State::Created;
        bool waitIsTime = false;
        double resumeAtTime = 0.0; // scaled time
        uint64_t resumeAtFrame = 0;
        uint32_t runToken = 0; // changes on every start/stop so stale scheduler entries drop out

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitSeconds wait);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(const Routine& o) : h_(o.h_) { Retain(); }
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Routine& operator=(const Routine& o) {
        if (this != &o) {
            Routine tmp(o);
            std::swap(h_, tmp.h_);
        }
        return *this;
    }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Routine tmp(std::move(o));
            std::swap(h_, tmp.h_);
        }
        return *this;
    }
    ~Routine() { ReleaseRef(); }

    bool valid() const { return h_ != nullptr; }
    State state() const { return h_ ? h_.promise().state : State::Done; }
    bool IsRunning() const { return state() == State::Running; }
    bool IsDone() const { return state() == State::Done; }
    bool operator==(const Routine& o) const { return h_ == o.h_; }

private:
    explicit Routine(Handle h) : h_(h) { Retain(); }
    void Retain() {
        if (h_) ++h_.promise().refs;
    }
    void ReleaseRef() {
        if (h_ && --h_.promise().refs == 0) h_.destroy();
        h_ = nullptr;
    }
    Handle h_ = nullptr;
    friend class World;
};

} // namespace engine
