/*
 * Folds the position and rotation of each rigid body in the live scenes into one running hash and
 * counts the bodies, so the visiting order matters as much as the values. With no bodies the hash
 * stays at its starting value.
 */
#include "app/StateHash.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

#include <cstring>

namespace app {

StateHash HashBodies(const engine::World& world) {
    StateHash out;
    uint64_t h = 14695981039346656037ull;  // FNV-1a over the float bits
    auto mix = [&h](float f) {
        // Copying the bits keeps apart values that compare equal, such as 0.0 and -0.0.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        // The shifts take the lowest byte first whatever the machine's byte order.
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
    };
    for (const auto& scene : world.scenes()) {
        if (!scene || !scene->isLive()) continue;
        scene->ForEachObject([&](engine::GameObject* o) {
            for (engine::Component* c = o->firstComponent(); c; c = engine::GameObject::NextComponent(c)) {
                auto* body = dynamic_cast<engine::Rigidbody*>(c);
                if (!body || c->isDestroyed()) continue;
                const engine::Vector3 p = body->position();
                const engine::Quaternion q = body->rotation();
                for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
                ++out.bodies;
            }
        });
    }
    out.hash = h;
    return out;
}

} // namespace app
