#pragma once
// Inside the physics library only: the Bullet side of the components. Public headers never include
// this file (nor Bullet).
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class ConfigurableJoint;
class MeshCollider;
class PhysicsWorld;
class Rigidbody;
class WheelPhysics;
} // namespace engine

namespace engine::detail {

inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}
// Sizes follow the magnitude of a (lossy) scale: a mirrored object collides like the original.
inline Vector3 AbsScale(Vector3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// A hash of the local poses from t up to (not including) stop; null stop runs to the root. It changes
// whenever a pose on the chain is written with a different value, which is how the world notices
// transforms moved by hand (teleports, kinematic motion, moved scenery, folding parts).
inline uint32_t ChainStamp(const Transform* t, const Transform* stop) {
    uint32_t h = 2166136261u;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 16777619u;
    };
    for (; t && t != stop; t = t->parent()) {
        Vector3 p = t->localPosition(), s = t->localScale();
        Quaternion q = t->localRotation();
        mix(p.x);
        mix(p.y);
        mix(p.z);
        mix(q.x);
        mix(q.y);
        mix(q.z);
        mix(q.w);
        mix(s.x);
        mix(s.y);
        mix(s.z);
        h = (h ^ 0x9e3779b9u) * 16777619u;
    }
    return h;
}

enum class ActorKind : uint8_t { Body, Static, Trigger };

// One Bullet collision object: a body with the compound of its colliders, or a single static or
// trigger collider.
struct Actor {
    ActorKind kind = ActorKind::Static;
    btCollisionObject* object = nullptr; // btRigidBody for bodies
    btCompoundShape* compound = nullptr; // bodies only
    Rigidbody* body = nullptr;
    Collider* single = nullptr;       // static and trigger actors
    std::vector<Collider*> colliders; // bodies: solid colliders in creation order
    GameObject* owner = nullptr;
    Vector3 com{0, 0, 0}; // bodies: centre of mass in the owner's (unscaled) frame
    uint32_t poseStamp = 0;
    uint32_t version = 1; // moves on with every rebuild
    uint32_t group = 0, mask = 0;
    bool dirty = false;
    bool inWorld = false;
    bool kinematic = false;
    float appliedDt = 0.0f; // damping was computed for this step length
    // Kinematic bodies are solved from where they start the step, moving with the velocity that takes
    // them to their new pose by its end (else whatever is jointed to them runs a step ahead).
    btTransform kinematicStart;
    btTransform kinematicEnd;
    bool kinematicMoved = false;

    btRigidBody* rigid() const {
        return kind == ActorKind::Body ? static_cast<btRigidBody*>(object) : nullptr;
    }
    // Centre-of-mass frame of a body (or the collider frame of a single actor) from the transforms.
    btTransform FrameFromTransforms() const;
};

// Two objects the solver never moves (scenery, kinematic bodies) have nothing to solve between them,
// and triggers find their contacts by query: such pairs never reach the narrow phase. Without this the
// farm's scenery boxes were tested against the terrain's heightfield every step.
struct MovingPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

// One wheel's contact for a step's solve.
struct WheelSolve {
    WheelPhysics* wheel;
    btRigidBody* rb;
    uint64_t bodyIndex; // the body's creation index: the solve order must not depend on addresses
    btVector3 contact;  // world
    btVector3 fwd, side;
    btRigidBody* ground; // dynamic ground body (takes the reaction), or null
    btRigidBody* moving; // any ground body whose motion the tyre follows, or null
    float denomF, denomS;
    float loF, hiF, gripS;
    float accF, accS;
    float gripF;
    size_t order; // registration order, to keep the solve deterministic
    // Constant over the solve: r x d and the angular response to a unit impulse along d, and the
    // ground's own speed along d (a moving platform).
    btVector3 rxF, rxS, angF, angS;
    float groundF, groundS;
    // A held tyre's pull back onto its anchor, as a speed along fwd and side (0 when not held).
    float holdF, holdS;
};

enum class TriggerCall { Enter, Stay, Exit };

struct TriggerEvent {
    Handle<Collider> a, b;
    TriggerCall call;
};

struct TriggerPair {
    Handle<Collider> trigger;
    Handle<Collider> other;
    uint64_t lastSeenStep = 0;
    bool entered = false;
};

struct PhysicsImpl {
    explicit PhysicsImpl(PhysicsWorld* owner);
    ~PhysicsImpl();

    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    MovingPairFilter pairFilter;
    btEmptyShape emptyShape;

    std::vector<Actor*> actors; // all, in creation order
    std::vector<Actor*> dirtyActors;
    std::vector<Collider*> pendingResolve;
    std::vector<Rigidbody*> bodies;
    std::vector<ConfigurableJoint*> joints;
    std::vector<WheelPhysics*> wheels;
    std::vector<Collider*> triggers;       // registered trigger colliders
    std::map<uint64_t, TriggerPair> pairs; // by (lower creation index, higher) for a stable call order
    uint32_t layerVersion = 0;
    uint32_t topologyVersion = 1; // moves on when bodies or colliders come and go
    uint64_t step = 0;
    float dt = 0.02f;
    bool jointsDirty = true; // a joint or a body it uses changed since the last joint pass

    // Scratch, kept so that steps and queries do not allocate once they reach their working sizes.
    std::vector<Collider*> scratchColliders; // trigger contacts
    std::vector<Collider*> queryColliders;   // overlap queries
    std::vector<WheelSolve> wheelSolves;
    std::vector<TriggerEvent> triggerEvents; // the calls may query physics but never step it
    std::vector<Collider*> resolveBatch;
    std::vector<Actor*> rebuildBatch;

    // Structural changes, before any step or query; joints are visited only when something changed
    // or for a step (so queries stay cheap).
    void Sync(bool forStep = false);
    void Teardown(); // leaves every registered component inert
    void DestroyActor(Actor* a);
    void MarkDirty(Actor* a);
};

// The one door between the components and the world's internals.
struct PhysicsAccess {
    static PhysicsImpl* ImplOf(PhysicsWorld* w);
    // Colliders.
    static void RegisterCollider(Collider* c);
    static void UnregisterCollider(Collider* c);
    static void ColliderChanged(Collider* c);
    static void Resolve(PhysicsImpl& impl, Collider* c);
    static void Detach(PhysicsImpl& impl, Collider* c);
    static void BuildSingle(PhysicsImpl& impl, Actor* a);
    static void BuildBody(PhysicsImpl& impl, Actor* a);
    static Collider* ColliderOfChild(const Actor* a, int child);
    static btCollisionShape* ShapeOf(Collider* c, Vector3 scale);
    static Vector3 CenterOf(const Collider* c);
    static float VolumeOf(const Collider* c, Vector3 scale);
    static bool ConcaveOf(const Collider* c);
    static Actor* ActorOf(const Collider* c);
    static uint64_t IndexOf(const Collider* c);
    // Bodies.
    static void RegisterBody(Rigidbody* b);
    static void UnregisterBody(Rigidbody* b);
    static void BodyChanged(Rigidbody* b);
    static Actor* ActorOf(const Rigidbody* b);
    static void PreStepBodies(PhysicsImpl& impl, float dt);
    static void PostStepBodies(PhysicsImpl& impl);
    static void RewindKinematics(PhysicsImpl& impl);
    // Joints.
    static void RegisterJoint(ConfigurableJoint* j);
    static void UnregisterJoint(ConfigurableJoint* j);
    static void DropConstraint(PhysicsImpl& impl, ConfigurableJoint* j);
    static void SyncJoints(PhysicsImpl& impl);
    static void DropConstraintsOf(PhysicsImpl& impl, btRigidBody* rb);
    // Wheels.
    static void RegisterWheel(WheelPhysics* w);
    static void UnregisterWheel(WheelPhysics* w);
    static void SolveWheels(PhysicsImpl& impl, float dt);
    static void PostStepWheels(PhysicsImpl& impl);
    static void PlaceWheel(PhysicsImpl& impl, WheelPhysics* w);
    // Triggers.
    static void UpdateTriggers(PhysicsImpl& impl);
    static void DropPairsOf(PhysicsImpl& impl, const Collider* c);
};

// The physics world a component joins when it is enabled: the current World's. Without one the
// component stays inert, and the first of each kind to find none says so.
PhysicsWorld* WorldToJoin(const char* kind);

// The nearest active and enabled body on o or above it, or null.
Rigidbody* EnabledBodyAbove(GameObject* o);

// Ray test that sees colliders, not Bullet objects: layer mask and trigger flag per collider,
// optionally ignoring one object (a wheel's own body).
struct ColliderRayCallback : btCollisionWorld::RayResultCallback {
    ColliderRayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool includeTriggers,
                        const btCollisionObject* ignore)
        : from(from), to(to), layerMask(layerMask), includeTriggers(includeTriggers), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    btVector3 from, to;
    uint32_t layerMask;
    bool includeTriggers;
    const btCollisionObject* ignore;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
};

bool RayTest(PhysicsImpl& impl, Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
             bool includeTriggers, const btCollisionObject* ignore, Vector3& point, Vector3& normal,
             float& distance, Collider*& collider, const Actor** actor = nullptr);

// Colliders touching or inside a sphere, in creation order, into out (cleared first).
void OverlapSphereInto(PhysicsImpl& impl, Vector3 center, float radius, uint32_t layerMask,
                       bool includeTriggers, std::vector<Collider*>& out);

// Colliders overlapping a query object, appended to out (unsorted, no duplicates).
void ContactColliders(PhysicsImpl& impl, btCollisionObject* query, uint32_t layerMask, bool includeTriggers,
                      bool bodiesOnly, std::vector<Collider*>& out);

} // namespace engine::detail
