#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // The game throws nothing of its own; if a library does, end this routine and keep the frame going.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Str("stepped routine ended by an exception: ", e.what()));
    } catch (...) {
        Log::Error("stepped routine ended by an unknown exception");
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    World* w = World::Current();
    waitIsTime = false;
    resumeAtFrame = (w ? w->frameCount() : 0) + 1;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    World* w = World::Current();
    waitIsTime = true;
    resumeAtTime = (w ? w->time() : 0.0) + static_cast<double>(wait.seconds);
    resumeAtFrame = (w ? w->frameCount() : 0) + 1;
    return {};
}

} // namespace engine
