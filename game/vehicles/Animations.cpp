#include "game/vehicles/Animations.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace {

// Poses closer than 1e-5 count as one: that channel is left to whatever else moves the part.
bool Differ(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).sqrMagnitude() >= 9.9999994e-11f;
}

} // namespace

Animations::Animations() : animation(PlayAnimation()) {}

Animations::Animations(Animationn clip) : _anim(std::move(clip)), animation(PlayAnimation()) {}

Animations::~Animations() {
    // The scheduler keeps a running routine's frame alive; its next step must not find this record gone.
    if (animation.IsRunning())
        if (engine::World* w = engine::World::Current()) w->StopRoutine(animation);
}

void Animations::Play(engine::Component& owner, int32_t direction) {
    owner.StopRoutine(animation);
    direct = direction;
    owner.StartRoutine(animation);
}

engine::Routine Animations::PlayAnimation() {
    // Decided once per routine: a restart after a stop keeps the channels of its first step.
    const bool translate = Differ(_anim.startTrans, _anim.endTrans);
    const bool rotate = Differ(_anim.startRot, _anim.endRot);
    const bool scale = Differ(_anim.startScale, _anim.endScale);
    while (true) {
        counter += engine::Time::deltaTime() * static_cast<float>(direct);
        const Animationn& a = _anim;
        if (a.startTime <= counter && counter <= a.endTime) {
            // Divided by endTime, not by the window's length: a window that starts late never reaches
            // the full start pose. A clip of no length stays on its end pose instead of a NaN one.
            const float t =
                a.endTime != 0.0f ? engine::Mathf::Clamp01((counter - a.startTime) / a.endTime) : 0.0f;
            if (engine::Transform* part = a.part.get()) {
                if (rotate)
                    part->SetLocalRotation(engine::Quaternion::Lerp(
                        engine::Quaternion::Euler(a.endRot), engine::Quaternion::Euler(a.startRot), t));
                if (translate) part->SetLocalPosition(a.endTrans + (a.startTrans - a.endTrans) * t);
                if (scale) part->SetLocalScale(a.endScale + (a.startScale - a.endScale) * t);
            }
            co_await engine::NextFrame{};
            continue;
        }
        if (counter < 0.0f) {
            counter = 0.0f;
            break;
        }
        if (counter > a.endTime) {
            counter = a.endTime;
            break;
        }
        co_await engine::NextFrame{}; // before the window: wait for the play head to reach it
    }
    // The next play starts a fresh run (the scheduler keeps this frame alive until it has finished).
    animation = PlayAnimation();
}
