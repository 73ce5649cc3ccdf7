/*
 * Forwards time queries to the current world, so callers need no world pointer. With no current
 * world the getters return fixed defaults: zero times and frame count, a 0.02 s step, a time scale
 * of 1 and a 0.3333333 s cap.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace engine {

float Time::deltaTime() {
    return World::Current() ? World::Current()->deltaTime() : 0.0f;
}
float Time::unscaledDeltaTime() {
    return World::Current() ? World::Current()->unscaledDeltaTime() : 0.0f;
}
float Time::fixedDeltaTime() {
    return World::Current() ? World::Current()->fixedDeltaTime() : 0.02f;
}
float Time::time() {
    return World::Current() ? static_cast<float>(World::Current()->time()) : 0.0f;
}
float Time::unscaledTime() {
    return World::Current() ? static_cast<float>(World::Current()->unscaledTime()) : 0.0f;
}
float Time::fixedTime() {
    return World::Current() ? static_cast<float>(World::Current()->fixedTime()) : 0.0f;
}
float Time::timeScale() {
    return World::Current() ? World::Current()->timeScale() : 1.0f;
}
void Time::SetTimeScale(float s) {
    // Without a current world the request is dropped, not remembered for a later one.
    if (World::Current()) World::Current()->SetTimeScale(s);
}
uint64_t Time::frameCount() {
    return World::Current() ? World::Current()->frameCount() : 0;
}
float Time::maximumDeltaTime() {
    return World::Current() ? World::Current()->maximumDeltaTime() : 0.3333333f;
}

} // namespace engine
