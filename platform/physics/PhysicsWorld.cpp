/*
 * Steps Bullet once per fixed step for a World and answers ray and sphere queries on the same
 * Bullet world. Structural changes are only queued, as dirty actors and pending colliders; Sync
 * applies them before a step and before a query reaches Bullet. A step then pushes poses in, lets
 * Bullet run with PreTick called inside it, writes poses back and finally updates triggers. Sphere
 * queries and triggers share ContactColliders, while rays filter through ColliderRayCallback. Both
 * get from a Bullet object back to a collider through the Actor in its user pointer and a child
 * index.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/physics/detail/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// A function-local static, so the table exists on first use whatever the start-up order of other
// statics. It holds plain pointers, so a PhysicsWorld must take its entry out when it is
// destroyed.
std::vector<std::pair<const World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> r;
    return r;
}

// Wheels are solved inside Bullet's step, after gravity and the step's forces are known, so their
// impulses can cancel exactly what the step would otherwise add.
void PreTick(btDynamicsWorld* world, btScalar timeStep) {
    auto* impl = static_cast<detail::PhysicsImpl*>(world->getWorldUserInfo());
    // By now Bullet has read the kinematic velocities from the new poses, so the bodies can go
    // back to their start poses for the collision pass. PostStepBodies puts them at the end poses
    // afterwards.
    detail::PhysicsAccess::RewindKinematics(*impl);
    detail::PhysicsAccess::SolveWheels(*impl, static_cast<float>(timeStep));
}

// Bullet's heap goes through operator new like the rest of the program, so whatever watches the heap
// (the allocation counts of the frame bench and tests, a replacement allocator) sees physics too. Set
// once, before the first Bullet object exists: a block must be freed by the allocator that made it.
void* BulletAllocate(size_t n) {
    return ::operator new(n);
}
void BulletFree(void* p) {
    ::operator delete(p);
}

std::unique_ptr<detail::PhysicsImpl> NewImpl(PhysicsWorld* owner) {
    // The initialiser runs on the first call only and the routing is process-wide. It must come
    // before make_unique, because building the Bullet members of PhysicsImpl can already allocate.
    static const bool routed = [] {
        btAlignedAllocSetCustom(BulletAllocate, BulletFree);
        return true;
    }();
    (void)routed;
    return std::make_unique<detail::PhysicsImpl>(owner);
}
} // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(NewImpl(this)) {
    Registry().emplace_back(&world, this);
    world_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    // The world leaves the frame loop and the registry before Teardown, so Of no longer returns it
    // while components are being unregistered. Teardown must in turn run before the reset, since
    // the unregister functions reach their data through impl().
    world_.RemoveSystem(this);
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](auto& e) { return e.second == this; }), r.end());
    impl_->Teardown();
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    auto& r = Registry();
    // The newest entry is searched first: if two PhysicsWorlds serve one World, the later one
    // wins, and the earlier one is found again once the later is destroyed.
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first == &world) return it->second;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    return w ? Of(*w) : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
    return detail::FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vector3 g) {
    // Bullet passes a new gravity on to awake bodies only. Marking each body dirty makes the next
    // Sync re-add it to the world, which hands out the new value, and wakes the dynamic ones.
    impl_->world.setGravity(detail::ToBt(g));
    for (detail::Actor* a : impl_->actors)
        if (a->kind == detail::ActorKind::Body) impl_->MarkDirty(a);
}

// Kinematic bodies are left out because BuildBody disables their deactivation, so they would count
// as awake forever.
int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (detail::Actor* a : impl_->actors)
        if (a->kind == detail::ActorKind::Body && !a->kinematic && a->object->isActive()) ++n;
    return n;
}

int PhysicsWorld::contactPairCount() const {
    return impl_->world.getPairCache()->getNumOverlappingPairs();
}

void PhysicsWorld::PhysicsStep(World&, float dt) {
    using namespace detail;
    PhysicsImpl& impl = *impl_;
    impl.dt = dt;
    // Passing true syncs the joints on each step, even when no body was rebuilt.
    impl.Sync(true);
    PhysicsAccess::PreStepBodies(impl, dt);
    // The first step has number 1. UpdateTriggers stamps the pairs it finds with this number and
    // ends those that carry an older one, so it has to change before each trigger pass.
    ++steps_;
    impl.step = steps_;
    // One Bullet step of exactly dt: the world's fixed step is the only clock.
    impl.world.stepSimulation(dt, 0);
    PhysicsAccess::PostStepBodies(impl);
    PhysicsAccess::PostStepWheels(impl);
    PhysicsAccess::UpdateTriggers(impl);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool includeTriggers) {
    // Queued changes are applied here because RayTest itself does not sync. A ray cast right after
    // a collider was added can therefore already hit it.
    impl_->Sync();
    Vector3 p, n;
    float d = 0;
    Collider* c = nullptr;
    if (!detail::RayTest(*impl_, origin, direction, maxDistance, layerMask, includeTriggers, nullptr, p, n, d,
                         c))
        return false;
    // The caller's hit is written only on success; after a miss it keeps its old contents.
    hit.point = p;
    hit.normal = n;
    hit.distance = d;
    hit.collider = c;
    return true;
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask, bool includeTriggers,
                                 std::vector<Collider*>& out) {
    detail::OverlapSphereInto(*impl_, center, radius, layerMask, includeTriggers, out);
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity,
                                uint32_t layerMask, bool includeTriggers) {
    // The shared list keeps its storage between calls, so once it has grown enough no more memory
    // is needed for the results.
    std::vector<Collider*>& found = impl_->queryColliders;
    detail::OverlapSphereInto(*impl_, center, radius, layerMask, includeTriggers, found);
    // With 5 colliders found and a capacity of 3 this gives min(5, 3) = 3; a capacity of -1 is
    // raised to 0 and nothing is written.
    const int n = std::min(static_cast<int>(found.size()), std::max(capacity, 0));
    std::copy_n(found.begin(), n, results);
    return n;
}

namespace detail {

PhysicsWorld* WorldToJoin(const char* kind) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w)
        Log::WarnOnce(Str("physics.noWorld.", kind),
                      Str(kind, " enabled with no PhysicsWorld for the current World; it stays inert"));
    return w;
}

// Finds the nearest body that is switched on, skipping disabled ones. The search resumes from the
// parent of a disabled body's object, since starting from the same object could find the same body
// again. Null means no enabled body is above.
Rigidbody* EnabledBodyAbove(GameObject* o) {
    Rigidbody* rb = o->GetComponentInParent<Rigidbody>();
    while (rb && !rb->isActiveAndEnabled()) {
        GameObject* above = rb->gameObject()->ParentObject();
        rb = above ? above->GetComponentInParent<Rigidbody>() : nullptr;
    }
    return rb;
}

// Gives the pose Bullet should have for this actor, worked out from the transforms. Bullet places
// a body's origin at its centre of mass, so com is rotated and added, without scaling: an
// unrotated owner at height 1 with com 0.5 up gives height 1.5. PostStepBodies undoes exactly this
// offset. Actors with a single collider sit at the collider's centre instead.
btTransform Actor::FrameFromTransforms() const {
    btTransform t;
    t.setIdentity();
    if (kind == ActorKind::Body) {
        Quaternion r = owner->rotation();
        t.setRotation(ToBt(r));
        t.setOrigin(ToBt(owner->position() + r * com));
    } else {
        Vector3 c = PhysicsAccess::CenterOf(single);
        t.setRotation(ToBt(owner->rotation()));
        t.setOrigin(ToBt(owner->TransformPoint(c)));
    }
    return t;
}

PhysicsImpl::PhysicsImpl(PhysicsWorld* o) : owner(o) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // PreTick finds its way back to this object through the user info. The last argument of the
    // next call makes Bullet run the callback before the tick's work, not after it.
    world.setWorldUserInfo(this);
    world.setInternalTickCallback(PreTick, this, true);
    // Static colliders only move when their transforms do; those are refreshed by hand.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Only a starting value: PreStepBodies sets the count again for each step.
    world.getSolverInfo().m_numIterations = 10;
}

PhysicsImpl::~PhysicsImpl() = default;

// Each loop walks a copy, because unregistering edits the live list.
void PhysicsImpl::Teardown() {
    // Components outlive the world in some teardown orders: leave them inert, not dangling.
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(joints))
        PhysicsAccess::UnregisterJoint(j);
    for (WheelPhysics* w : std::vector<WheelPhysics*>(wheels))
        PhysicsAccess::UnregisterWheel(w);
    for (Actor* a : std::vector<Actor*>(actors))
        if (a->kind != ActorKind::Body) PhysicsAccess::UnregisterCollider(a->single);
    // A body's colliders go before the body itself, so UnregisterBody finds none left to pass on
    // to another holder.
    for (Actor* a : std::vector<Actor*>(actors))
        if (a->kind == ActorKind::Body)
            for (Collider* c : std::vector<Collider*>(a->colliders))
                PhysicsAccess::UnregisterCollider(c);
    // Colliders still waiting for Resolve need not belong to an actor yet, so the loops over the
    // actors could miss them.
    for (Collider* c : std::vector<Collider*>(pendingResolve))
        PhysicsAccess::UnregisterCollider(c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies))
        PhysicsAccess::UnregisterBody(b);
}

void PhysicsImpl::MarkDirty(Actor* a) {
    // The flag keeps an actor in the list at most once, however many setters run between two
    // syncs.
    if (a->dirty) return;
    a->dirty = true;
    dirtyActors.push_back(a);
}

// Frees in dependency order: out of the Bullet world, then the constraints that refer to the body,
// then the object, then the compound it used as its shape. The actor also leaves both lists so
// that a later Sync cannot reach freed memory. The colliders' own shapes are not freed here.
void PhysicsImpl::DestroyActor(Actor* a) {
    if (a->inWorld) {
        if (btRigidBody* rb = a->rigid())
            world.removeRigidBody(rb);
        else
            world.removeCollisionObject(a->object);
    }
    if (btRigidBody* rb = a->rigid()) PhysicsAccess::DropConstraintsOf(*this, rb);
    delete a->object;
    delete a->compound;
    actors.erase(std::remove(actors.begin(), actors.end(), a), actors.end());
    dirtyActors.erase(std::remove(dirtyActors.begin(), dirtyActors.end(), a), dirtyActors.end());
    delete a;
    ++topologyVersion;
}

void PhysicsImpl::Sync(bool forStep) {
    // Groups and masks are worked out when an actor is built, so a changed layer matrix means
    // rebuilding all of them.
    if (layerVersion != Layers::matrixVersion()) {
        layerVersion = Layers::matrixVersion();
        for (Actor* a : actors)
            MarkDirty(a);
    }
    // Resolving may queue more colliders; take the list as it stands.
    while (!pendingResolve.empty()) {
        std::vector<Collider*>& list = resolveBatch;
        // Swapping gives Resolve an empty queue to append to while this batch is walked, and both
        // vectors keep their storage. Resolving comes before rebuilding so that actors dirtied by
        // it are built in this same call.
        list.swap(pendingResolve);
        for (Collider* c : list)
            PhysicsAccess::Resolve(*this, c);
        list.clear();
    }
    if (!dirtyActors.empty()) {
        std::vector<Actor*>& list = rebuildBatch;
        list.swap(dirtyActors);
        for (Actor* a : list) {
            // Cleared before the build: a MarkDirty during the build then queues the actor for the
            // next Sync instead of being dropped as a repeat.
            a->dirty = false;
            if (a->kind == ActorKind::Body) {
                PhysicsAccess::BuildBody(*this, a);
                // A rebuild can shift the centre of mass and takes the body out of the world and
                // back, so the joints are brought up to date after all the builds.
                jointsDirty = true;
            } else {
                PhysicsAccess::BuildSingle(*this, a);
            }
        }
        list.clear();
    }
    if (jointsDirty || forStep) {
        jointsDirty = false;
        PhysicsAccess::SyncJoints(*this);
    }
}

// ---- queries ---------------------------------------------------------------------------------

void OverlapSphereInto(PhysicsImpl& impl, Vector3 center, float radius, uint32_t layerMask,
                       bool includeTriggers, std::vector<Collider*>& out) {
    // Cleared before the radius check, so a refused query also leaves no old results behind.
    out.clear();
    // Written as a negated comparison so that NaN is refused along with negative radii.
    if (!(radius >= 0.0f)) return;
    impl.Sync();
    // Radius 0 is allowed and acts as a point: it becomes a sphere of 0.0001.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(center));
    query.setWorldTransform(t);
    ContactColliders(impl, &query, layerMask, includeTriggers, false, out);
    // Bullet's tree visits objects in an order that depends on its layout. Sorting by creation
    // index makes results repeatable and decides which colliders remain when a caller's buffer is
    // too small.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return PhysicsAccess::IndexOf(a) < PhysicsAccess::IndexOf(b);
    });
}

// A coarse test for the whole object. A body's group joins the layers of all its colliders, so one
// with colliders on layers 0 and 3 has group 9 and passes a mask of 8 even if the ray meets only
// the layer 0 part. addSingleResult therefore checks the layer of the collider that was hit.
bool ColliderRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore) return false;
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
    auto* a = static_cast<const Actor*>(obj->getUserPointer());
    if (!a) return false;
    if (a->kind == ActorKind::Trigger && !includeTriggers) return false;
    return true;
}

// Returning m_closestHitFraction unchanged rejects a hit and leaves the search length as it was,
// so something farther along can still be found. Returning the hit's own fraction shortens the ray
// to it.
btScalar ColliderRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    auto* a = static_cast<const Actor*>(r.m_collisionObject->getUserPointer());
    // Actors other than bodies hold a single collider, so index 0 serves for them.
    int child = 0;
    if (a->kind == ActorKind::Body && r.m_localShapeInfo) child = r.m_localShapeInfo->m_triangleIndex;
    Collider* c = PhysicsAccess::ColliderOfChild(a, child);
    if (!c) return m_closestHitFraction;
    if ((layerMask & (1u << c->gameObject()->layer())) == 0) return m_closestHitFraction;
    if (c->isTrigger() && !includeTriggers) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A ray that starts inside a solid shape does not hit it: Bullet reports such a ray as a hit at
    // its very start (spheres) or where it leaves.
    if (n.dot(to - from) > 0) return m_closestHitFraction;
    // A concave mesh has no inside, so a hit at the very start of the ray stands there.
    if (r.m_hitFraction <= 1e-6f && !PhysicsAccess::ConcaveOf(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = n;
    collider = c;
    return r.m_hitFraction;
}

// Expects a synced world. The output arguments are written only when something was hit, and actor
// may be null if the caller does not need it.
bool RayTest(PhysicsImpl& impl, Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
             bool includeTriggers, const btCollisionObject* ignore, Vector3& point, Vector3& normal,
             float& distance, Collider*& collider, const Actor** actor) {
    Vector3 dir = direction.normalized();
    // Refuses a direction without length, and a distance that is zero, negative or NaN.
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    // Bullet needs a finite segment; "no limit" means far beyond any scene.
    float len = std::min(maxDistance, 1.0e5f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    ColliderRayCallback cb(from, to, layerMask, includeTriggers, ignore);
    // The default sub-simplex cast is off by centimetres on large boxes; wheels need better.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl.world.rayTest(from, to, cb);
    if (!cb.collider) return false;
    // The fraction refers to the clamped length: with maxDistance 50 and fraction 0.25 the hit is
    // at 12.5. Since dir has unit length, this is the true distance.
    distance = cb.m_closestHitFraction * len;
    point = origin + dir * distance;
    btVector3 n = cb.normal;
    if (n.length2() > 0) n.normalize();
    normal = FromBt(n);
    collider = cb.collider;
    if (actor) *actor = static_cast<const Actor*>(cb.m_collisionObject->getUserPointer());
    return true;
}

namespace {
// Contact tests of one query object, pair by pair, without Bullet's contactTest: that one builds a
// compound algorithm for every body it meets, and the compound algorithm allocates its child list on
// each query. Here each child of a body is tested on its own with the pooled convex algorithms, and
// the child's index names the collider directly.
struct TouchResult : btManifoldResult {
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    // Does not call the base version, which stores points in a contact manifold; these queries
    // supply none. Overlap has negative depth, so it passes the limit too.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        // Touching counts; Bullet also reports points a little apart, within its breaking threshold.
        if (depth <= 1e-4f) touching = true;
    }
    bool touching = false;
};

struct ContactQuery : btBroadphaseAabbCallback {
    ContactQuery(PhysicsImpl& impl, btCollisionObject* q, uint32_t mask, bool triggers, bool bodiesOnly,
                 std::vector<Collider*>& out)
        : impl(impl), query(q), layerMask(mask), includeTriggers(triggers), bodiesOnly(bodiesOnly), out(out) {
        query->getCollisionShape()->getAabb(query->getWorldTransform(), queryMin, queryMax);
    }

    // Returns true on every path, so one rejected object does not end the walk. Cheap checks on
    // the whole object come first and the exact test comes last.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == query) return true;
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return true;
        auto* a = static_cast<const Actor*>(obj->getUserPointer());
        if (!a) return true;
        if (a->kind == ActorKind::Trigger && !includeTriggers) return true;
        // Drops scenery only. Triggers still pass, and UpdateTriggers later rejects those without
        // a body.
        if (bodiesOnly && a->kind == ActorKind::Static) return true;
        btCollisionObjectWrapper q(nullptr, query->getCollisionShape(), query, query->getWorldTransform(), -1,
                                   -1);
        const btCollisionShape* shape = obj->getCollisionShape();
        if (a->kind == ActorKind::Body && shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                const btTransform t = obj->getWorldTransform() * compound->getChildTransform(i);
                btVector3 childMin, childMax;
                child->getAabb(t, childMin, childMax);
                // The broadphase compared the box around the whole body; this drops children whose
                // own box is out of reach before the exact test.
                if (!TestAabbAgainstAabb2(queryMin, queryMax, childMin, childMax)) continue;
                Collider* c = PhysicsAccess::ColliderOfChild(a, i);
                if (!Wanted(c)) continue;
                btCollisionObjectWrapper w(nullptr, child, obj, t, -1, i);
                if (Touches(q, w)) Add(c);
            }
            return true;
        }
        Collider* c = PhysicsAccess::ColliderOfChild(a, 0);
        if (!Wanted(c)) return true;
        btCollisionObjectWrapper w(nullptr, shape, obj, obj->getWorldTransform(), -1, -1);
        if (Touches(q, w)) Add(c);
        return true;
    }

    bool Wanted(const Collider* c) const {
        // The search through out keeps a collider from being listed twice. A null collider is
        // refused as well.
        if (!c || std::find(out.begin(), out.end(), c) != out.end()) return false;
        if ((layerMask & (1u << c->gameObject()->layer())) == 0) return false;
        return includeTriggers || !c->isTrigger();
    }
    void Add(Collider* c) { out.push_back(c); }

    bool Touches(const btCollisionObjectWrapper& q, const btCollisionObjectWrapper& other) {
        btCollisionAlgorithm* algorithm =
            impl.dispatcher.findAlgorithm(&q, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return false;
        TouchResult result(&q, &other);
        result.m_closestPointDistanceThreshold = 0;
        algorithm->processCollision(&q, &other, impl.world.getDispatchInfo(), &result);
        // The dispatcher built the algorithm in pooled memory, so the destructor is called by hand
        // and the block goes back to the pool; a plain delete would be wrong here.
        algorithm->~btCollisionAlgorithm();
        impl.dispatcher.freeCollisionAlgorithm(algorithm);
        return result.touching;
    }

    PhysicsImpl& impl;
    btCollisionObject* query;
    uint32_t layerMask;
    bool includeTriggers;
    bool bodiesOnly;
    std::vector<Collider*>& out;
    btVector3 queryMin, queryMax;
};
} // namespace

// Appends to out without clearing or sorting it, which is left to the caller. The shapes and poses
// must be current already.
void ContactColliders(PhysicsImpl& impl, btCollisionObject* query, uint32_t layerMask, bool includeTriggers,
                      bool bodiesOnly, std::vector<Collider*>& out) {
    ContactQuery cb(impl, query, layerMask, includeTriggers, bodiesOnly, out);
    impl.broadphase.aabbTest(cb.queryMin, cb.queryMax, cb);
}

// ---- triggers --------------------------------------------------------------------------------

namespace {
// The smaller index goes into the upper half, so (7, 3) and (3, 7) both give 3 * 2^32 + 7. Two
// triggers that find each other thus share one record and do not report the contact twice.
uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t x = PhysicsAccess::IndexOf(a), y = PhysicsAccess::IndexOf(b);
    if (x > y) std::swap(x, y);
    return (x << 32) | (y & 0xFFFFFFFFu);
}

void CallOn(GameObject* o, TriggerCall call, Collider* other) {
    for (Component* c = o->firstComponent(); c; c = GameObject::NextComponent(c)) {
        // Checked at each component's turn, so a callback that disables a later component also
        // stops its call in this round.
        if (c->isDestroyed() || !c->enabled()) continue;
        switch (call) {
        case TriggerCall::Enter:
            c->OnTriggerEnter(other);
            break;
        case TriggerCall::Stay:
            c->OnTriggerStay(other);
            break;
        case TriggerCall::Exit:
            c->OnTriggerExit(other);
            break;
        }
    }
}

// The components on the collider's object hear about the other collider, and so do those on the
// collider's body object when that is another object.
void Deliver(Collider* self, Collider* other, TriggerCall call) {
    GameObject* o = self->gameObject();
    // An inactive collider object silences the call for its body's object as well.
    if (!o->activeInHierarchy()) return;
    CallOn(o, call, other);
    Rigidbody* rb = self->attachedRigidbody();
    if (rb && rb->gameObject() != o && !rb->isDestroyed()) CallOn(rb->gameObject(), call, other);
}
} // namespace

// Forgets the collider's pairs without sending Exit, and sweeps out pairs whose colliders are
// gone.
void PhysicsAccess::DropPairsOf(PhysicsImpl& impl, const Collider* c) {
    for (auto it = impl.pairs.begin(); it != impl.pairs.end();) {
        Collider* a = it->second.trigger.get();
        Collider* b = it->second.other.get();
        if (a == c || b == c || !a || !b)
            it = impl.pairs.erase(it);
        else
            ++it;
    }
}

void PhysicsAccess::UpdateTriggers(PhysicsImpl& impl) {
    // Pairs are checked too: after the last trigger has gone, remaining pairs still have to be
    // ended.
    if (impl.triggers.empty() && impl.pairs.empty()) return;
    std::vector<Collider*>& found = impl.scratchColliders;
    // Triggers riding on bodies moved with them in this step.
    for (Collider* t : impl.triggers) {
        Actor* a = ActorOf(t);
        if (!a || !a->inWorld) continue;
        uint32_t stamp = ChainStamp(a->owner, nullptr);
        if (stamp == a->poseStamp) continue;
        a->poseStamp = stamp;
        a->object->setWorldTransform(a->FrameFromTransforms());
        impl.world.updateSingleAabb(a->object);
    }
    // A separate loop, because triggers can find one another: all must be in place before the
    // first one is tested.
    for (Collider* t : impl.triggers) {
        Actor* a = ActorOf(t);
        if (!a || !a->inWorld) continue;
        found.clear();
        // A trigger without a body only notices bodies: two pieces of scenery never meet.
        bool hasBody = t->attachedRigidbody() != nullptr;
        ContactColliders(impl, a->object, Physics::AllLayers, true, !hasBody, found);
        uint32_t mask = Layers::CollisionMask(t->gameObject()->layer());
        for (Collider* o : found) {
            if ((mask & (1u << o->gameObject()->layer())) == 0) continue;
            if (!hasBody && !o->attachedRigidbody()) continue;
            // Colliders of the same body do not trigger each other.
            if (o->attachedRigidbody() && o->attachedRigidbody() == t->attachedRigidbody()) continue;
            uint64_t key = PairKey(t, o);
            auto it = impl.pairs.find(key);
            if (it == impl.pairs.end()) {
                TriggerPair p;
                p.trigger.Reset(t);
                p.other.Reset(o);
                it = impl.pairs.emplace(key, p).first;
            }
            it->second.lastSeenStep = impl.step;
        }
    }
    // Decide all calls first: the calls may create or destroy colliders.
    std::vector<TriggerEvent>& events = impl.triggerEvents;
    events.clear();
    // A pair touching in steps 5 and 6 but not in 7 yields Enter, Stay and Exit, and the Exit
    // removes its record. A pair with a destroyed collider is removed without a call.
    for (auto it = impl.pairs.begin(); it != impl.pairs.end();) {
        TriggerPair& p = it->second;
        if (!p.trigger || !p.other) {
            it = impl.pairs.erase(it);
            continue;
        }
        if (p.lastSeenStep == impl.step) {
            events.push_back({p.trigger, p.other, p.entered ? TriggerCall::Stay : TriggerCall::Enter});
            p.entered = true;
            ++it;
        } else {
            events.push_back({p.trigger, p.other, TriggerCall::Exit});
            it = impl.pairs.erase(it);
        }
    }
    for (size_t i = 0; i < events.size(); ++i) {
        // Copied so that the event stays valid whatever the callbacks do to the shared list.
        const TriggerEvent e = events[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        Deliver(a, b, e.call);
        // Looked up again because the first delivery may have destroyed either collider.
        a = e.a.get();
        b = e.b.get();
        if (!a || !b) continue;
        Deliver(b, a, e.call);
    }
}

} // namespace detail
} // namespace engine
