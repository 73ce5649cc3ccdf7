#pragma once
// The physics of one World, backed by a Bullet discrete dynamics world. Create one right after the
// World it serves and keep it alive as long as the World's objects use physics:
//
//   World world;
//   PhysicsWorld physics(world);    // joins the frame loop
//
// Bodies, colliders, joints and wheels find it when they are enabled (PhysicsWorld::Current(), the
// physics of World::Current()); components enabled before it exists stay inert until re-enabled.
// Destroy it before its World (declare it after the World): components still alive then stay inert.
//
// Each physics step (after the components' FixedUpdate): structural changes are applied (new or
// changed colliders, bodies, joints); kinematic and teleported bodies and moved static colliders take
// their poses from their transforms; wheel forces are solved; Bullet steps once with the fixed step;
// dynamic bodies write their poses back; then trigger enter / stay / exit calls go to the components.
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
struct RaycastHit;

namespace detail {
struct PhysicsImpl;
}

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Of(const World& world);
    static PhysicsWorld* Current();
    World& world() const { return world_; }

    void PhysicsStep(World& world, float fixedDeltaTime) override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                 bool includeTriggers);
    void OverlapSphere(Vector3 center, float radius, uint32_t layerMask, bool includeTriggers,
                       std::vector<Collider*>& out);
    // The same into a caller's buffer, without allocating: the first `capacity` colliders in creation
    // order; returns how many were written.
    int OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, uint32_t layerMask,
                      bool includeTriggers);

    uint64_t stepCount() const { return steps_; }
    // Bodies awake after the latest step (for tests and the overlay).
    int awakeBodyCount() const;
    // Pairs of objects whose bounds overlap and that the narrow phase tests each step: only pairs
    // with at least one dynamic body count, never two pieces of scenery (for tests and the overlay).
    int contactPairCount() const;

    detail::PhysicsImpl& impl() { return *impl_; }

private:
    World& world_;
    std::unique_ptr<detail::PhysicsImpl> impl_;
    uint64_t steps_ = 0;
};

} // namespace engine
