/*
 * Aims and stretches a stream between two world points and times its grains to the drop. Pour()
 * can be repeated as the ends move: pose and lifetime are set at each call, while pouring_ limits
 * switching the column to the start and end of a run.
 */
#include "game/fields/GrainStream.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>

void GrainStream::Pour(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 along = to - from;
    const float length = along.magnitude();
    // Under a millimetre there is no usable direction, and the division below needs a length.
    if (length < 1e-3f) {
        Stop();
        return;
    }
    engine::Transform* t = transform();
    t->SetPositionAndRotation(from, engine::Quaternion::LookRotation(along / length));
    t->SetLocalScale({1, 1, length});
    if (!pouring_) {
        pouring_ = true;
        if (engine::Transform* column = t->GetChild(0)) column->gameObject()->SetActive(true);
    }
    if (auto* grains = gameObject()->GetComponentInChildren<engine::ParticleSystem>()) {
        // Long enough to fall the drop at the speed they leave with: they vanish on the load.
        const float g = 9.81f * std::max(grains->gravityModifier, 0.0f);
        const float drop = std::max(from.y - to.y, 0.0f);
        const float v = grainSpeed;
        // Solves drop = v*t + g*t*t/2 for t: at 2 m/s, gravity modifier 1 and a 3 m drop, (-2 +
        // sqrt(4 + 58.86)) / 9.81 is about 0.6 s. Without gravity the length is covered at v.
        const float seconds = g > 0.0f ? (-v + std::sqrt(v * v + 2.0f * g * drop)) / g : length / v;
        grains->startLifetime = std::max(seconds, 0.05f);
        grains->startSpeed = v;
        if (!grains->isPlaying()) grains->Play();
    }
}

void GrainStream::Stop() {
    if (!pouring_) return;
    pouring_ = false;
    if (engine::Transform* column = transform()->GetChild(0)) column->gameObject()->SetActive(false);
    if (auto* grains = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true)) grains->Stop();
}
