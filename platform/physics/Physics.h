#pragma once
// Queries on the current world's physics (PhysicsWorld::Current()). With no physics world they find
// nothing.
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

struct Physics {
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2); // all but "Ignore Raycast"

    // The nearest hit along direction (need not be unit length) within maxDistance metres on the
    // layers in layerMask. Triggers are skipped unless includeTriggers. A ray starting inside a shape
    // does not hit that shape.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = DefaultRaycastLayers, bool includeTriggers = false);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                        uint32_t layerMask = DefaultRaycastLayers, bool includeTriggers = false);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = AllLayers,
                                                bool includeTriggers = false);
    // The same into a caller's buffer, for code that runs every frame: writes at most `capacity`
    // colliders (the first in creation order) and returns how many it wrote. Never allocates.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                     uint32_t layerMask = AllLayers, bool includeTriggers = false);

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
};

} // namespace engine
