// Continuously spinning or sliding parts (fans, belts, pistons).
#include "game/vehicles/AnimationNodes.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

void AnimationNodes::UpdatePart() {
    float dt = engine::Time::deltaTime();
    if (rotating) {
        rot = rot + rotAxis * (rotSpeed * dt);
        if (_part) _part->SetLocalEulerAngles(rot);
    } else if (transLoop) {
        // Out from start to end in 1 / transSpeed seconds, then back, and again.
        float p = engine::Mathf::PingPong(time * transSpeed, 1.0f);
        if (_part) _part->SetLocalPosition(startStrans + (endStrans - startStrans) * p);
        time += dt;
    }
}
