// Continuously spinning or sliding parts (fans, belts, pistons).
#include "game/specializations/AnimationNodes.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <cmath>

void AnimationNodes::UpdatePart() {
    float dt = engine::Time::deltaTime();
    // Rotation wins: transLoop has no effect while rotating is set.
    if (rotating) {
        rot = rot + engine::Vector3{rotAxis.x * rotSpeed * dt, rotAxis.y * rotSpeed * dt, rotAxis.z * rotSpeed * dt};
        if (_part) _part->SetLocalEulerAngles(rot);
    } else if (transLoop) {
        float x = time * transSpeed;
        // Folds x into 0 ... 2 so that p rises to 1 and falls back: x = 2.5 gives r = 0.5, x = 3.5
        // gives r = 1.5, and both give p = 0.5.
        float r = engine::Mathf::Clamp(x - 2.0f * std::floor(x / 2.0f), 0.0f, 2.0f);
        float p = 1.0f - std::fabs(r - 1.0f);
        if (_part) _part->SetLocalPosition(startStrans + (endStrans - startStrans) * p);
        time += dt;
    }
}
