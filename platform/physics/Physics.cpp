/*
 * Forwards the static physics calls to the PhysicsWorld of the current World, which is looked up
 * afresh on each call, so switching the current World takes effect at once. When the lookup gives
 * null, queries report no hit, an empty list or zero, and setting gravity has no effect and is not
 * remembered.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool includeTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, hit, layerMask, includeTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      bool includeTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                              bool includeTriggers) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->OverlapSphere(center, radius, layerMask, includeTriggers, out);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                   uint32_t layerMask, bool includeTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // A null buffer returns 0 before the world is asked, so the world's overload can write to
    // results without checking it.
    return w && results ? w->OverlapSphere(center, radius, results, capacity, layerMask, includeTriggers) : 0;
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // The fallback equals the gravity the PhysicsImpl constructor starts with, so callers read the
    // same default before and after a world is created.
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

} // namespace engine
