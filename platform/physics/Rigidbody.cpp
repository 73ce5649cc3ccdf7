/*
 * Ties each Rigidbody component to a Bullet body and carries poses between them. Enabling creates
 * a bare body; its shape, mass, inertia and place in the world come from BuildBody at the next
 * Sync, and setters that affect those only mark the actor dirty. Around a step, PreStepBodies
 * pushes changed transforms in, RewindKinematics runs inside Bullet's step, and PostStepBodies
 * writes dynamic poses out. Pose stamps separate moves made by hand from those made by physics, so
 * code here that writes a transform must take a new stamp afterwards.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint64_t gNextBodyIndex = 1;
btRigidBody* RigidOf(detail::Actor* a) {
    return a ? a->rigid() : nullptr;
}

// Impulses act at once, so the body must already have its mass and shape.
void SyncFor(PhysicsWorld* w, ForceMode mode) {
    // The other modes only add to the force Bullet gathers for the step, and the mass enters when
    // the step runs, so they can wait for its Sync.
    if (w && (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)) w->impl().Sync();
}

// Bullet damps by (1 - d)^dt; this d gives the per-step factor 1 - drag * dt.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    float factor = 1.0f - drag * dt;
    // From drag * dt = 1 upwards the whole velocity goes in one step; a negative factor must not
    // reach pow.
    if (factor <= 0.0f) return 1.0f;
    // With drag 0.5 and dt 0.02 the factor is 0.99 and d = 1 - 0.99^50, about 0.395. Bullet then
    // computes (1 - 0.395)^0.02, which is 0.99 again.
    return 1.0f - std::pow(factor, 1.0f / dt);
}
} // namespace

Rigidbody::Rigidbody() : creationIndex_(gNextBodyIndex++) {}

Rigidbody::~Rigidbody() {
    // Returns at once if the body is not registered, so calling it from OnDisable, OnDestroy and
    // here is harmless.
    detail::PhysicsAccess::UnregisterBody(this);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats mass 0 as immovable, so a small positive floor keeps the body dynamic. NaN
    // fails the comparison and takes the floor too.
    mass_ = kg > 1e-7f ? kg : 1e-7f;
    detail::PhysicsAccess::BodyChanged(this);
}
void Rigidbody::SetDrag(float d) {
    drag_ = d < 0 ? 0 : d;
    // No step has a negative dt, so the next PreStepBodies sees a mismatch and sets the damping
    // again. A full rebuild is not needed.
    if (actor_) actor_->appliedDt = -1.0f;
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    if (actor_) actor_->appliedDt = -1.0f;
}
void Rigidbody::SetIsKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    detail::PhysicsAccess::BodyChanged(this);
}
void Rigidbody::SetUseGravity(bool g) {
    if (g == useGravity_) return;
    useGravity_ = g;
    detail::PhysicsAccess::BodyChanged(this);
}
void Rigidbody::SetConstraints(uint32_t flags) {
    constraints_ = flags & FreezeAll;
    if (btRigidBody* rb = RigidOf(actor_)) {
        auto factor = [flags](uint32_t x, uint32_t y, uint32_t z) {
            return btVector3(flags & x ? 0.0f : 1.0f, flags & y ? 0.0f : 1.0f, flags & z ? 0.0f : 1.0f);
        };
        rb->setLinearFactor(factor(FreezePositionX, FreezePositionY, FreezePositionZ));
        rb->setAngularFactor(factor(FreezeRotationX, FreezeRotationY, FreezeRotationZ));
        // The factors act on forces and impulses only, so existing motion along a locked axis is
        // removed here. Locking Y turns a linear velocity of (1, 2, 3) into (1, 0, 3).
        btVector3 w = rb->getAngularVelocity() * rb->getAngularFactor();
        rb->setAngularVelocity(w);
        rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
    }
}
void Rigidbody::SetFreezeRotation(bool freeze) {
    // Only the rotation bits change; position locks stay as they are.
    SetConstraints(freeze ? (constraints_ | FreezeRotation)
                          : (constraints_ & ~static_cast<uint32_t>(FreezeRotation)));
}

void Rigidbody::SetSolverIterations(int n) {
    // PreStepBodies takes the largest count among awake dynamic bodies, starting from 10, so
    // smaller values do not lower the count of a step.
    solverIterations_ = n < 1 ? 1 : n;
}
void Rigidbody::SetSolverVelocityIterations(int n) {
    solverVelocityIterations_ = n < 1 ? 1 : n;
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* rb = RigidOf(actor_);
    return rb ? detail::FromBt(rb->getLinearVelocity()) : Vector3::zero();
}
// Has no effect on a kinematic or unregistered body, and the value is not kept for later. Setting
// zero does not wake a sleeping body.
void Rigidbody::SetVelocity(Vector3 v) {
    if (btRigidBody* rb = RigidOf(actor_)) {
        if (isKinematic_) return;
        rb->setLinearVelocity(detail::ToBt(v));
        if (v.sqrMagnitude() > 0) rb->activate();
    }
}
Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* rb = RigidOf(actor_);
    return rb ? detail::FromBt(rb->getAngularVelocity()) : Vector3::zero();
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (btRigidBody* rb = RigidOf(actor_)) {
        if (isKinematic_) return;
        rb->setAngularVelocity(detail::ToBt(w));
        if (w.sqrMagnitude() > 0) rb->activate();
    }
}
Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
    btRigidBody* rb = RigidOf(actor_);
    if (!rb) return Vector3::zero();
    // Bullet wants the offset from the centre of mass in world axes and adds the spin part, w x r.
    // A body at rest that spins at 2 about Y has velocity (0, 0, -6) at an offset of 3 along X.
    return detail::FromBt(rb->getVelocityInLocalPoint(detail::ToBt(p) - rb->getCenterOfMassPosition()));
}

// Force and Acceleration act over the next step, Impulse and VelocityChange at once. Mass divides
// out in Acceleration and VelocityChange: an acceleration of 3 on mass 2 is applied as a force of
// 6. The body is woken at the end, since Bullet does not move sleeping bodies.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    SyncFor(world_, mode);
    btRigidBody* rb = RigidOf(actor_);
    if (!rb || isKinematic_) return;
    btVector3 v = detail::ToBt(f);
    switch (mode) {
    case ForceMode::Force:
        rb->applyCentralForce(v);
        break;
    case ForceMode::Acceleration:
        rb->applyCentralForce(v * mass_);
        break;
    case ForceMode::Impulse:
        rb->applyCentralImpulse(v);
        break;
    case ForceMode::VelocityChange:
        rb->setLinearVelocity(rb->getLinearVelocity() + v);
        break;
    }
    rb->activate();
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(transform()->TransformDirection(f), mode);
}
void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    SyncFor(world_, mode);
    btRigidBody* rb = RigidOf(actor_);
    if (!rb || isKinematic_) return;
    // The lever arm runs from the centre of mass in world axes, so a push through that centre
    // causes no spin.
    btVector3 rel = detail::ToBt(p) - rb->getCenterOfMassPosition();
    btVector3 v = detail::ToBt(f);
    switch (mode) {
    case ForceMode::Force:
        rb->applyForce(v, rel);
        break;
    case ForceMode::Acceleration:
        rb->applyForce(v * mass_, rel);
        break;
    case ForceMode::Impulse:
        rb->applyImpulse(v, rel);
        break;
    case ForceMode::VelocityChange:
        // The impulse m * v changes the linear velocity by v for any mass, while the spin it
        // causes still depends on the inertia.
        rb->applyImpulse(v * mass_, rel);
        break;
    }
    rb->activate();
}
void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    // Acceleration reads the inertia tensor below, so it needs an up-to-date body as well; passing
    // Impulse makes SyncFor do that.
    SyncFor(world_, mode == ForceMode::Acceleration ? ForceMode::Impulse : mode);
    btRigidBody* rb = RigidOf(actor_);
    if (!rb || isKinematic_) return;
    btVector3 v = detail::ToBt(t);
    switch (mode) {
    case ForceMode::Force:
        rb->applyTorque(v);
        break;
    case ForceMode::Acceleration:
        // Torque is inertia times angular acceleration, and inverting Bullet's inverse tensor
        // gives the inertia. BuildBody keeps a dynamic body's inertia above zero on each axis, so
        // the inverse exists.
        rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * v);
        break;
    case ForceMode::Impulse:
        rb->applyTorqueImpulse(v);
        break;
    case ForceMode::VelocityChange:
        rb->setAngularVelocity(rb->getAngularVelocity() + v);
        break;
    }
    rb->activate();
}

Vector3 Rigidbody::centerOfMass() const {
    // The centre worked out from the colliders lives in the actor and is as recent as the last
    // build. A custom centre can be read back at once, also without an actor.
    return actor_ && !customCenterOfMass_ ? actor_->com : centerOfMass_;
}
void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    // The children are placed relative to the centre of mass, so moving it means building the
    // compound again.
    detail::PhysicsAccess::BodyChanged(this);
}
void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    detail::PhysicsAccess::BodyChanged(this);
}
Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform* t = transform();
    return t->position() + t->rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const {
    // After the first build this is the pose of the latest physics step, so a transform moved by
    // hand shows up here only after the next step.
    return hasPose_ ? currentPosition_ : transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return hasPose_ ? currentRotation_ : transform()->rotation();
}
Vector3 Rigidbody::InterpolatedPosition(float a) const {
    // Blends between the last two step poses: from x = 0 to x = 4, a = 0.25 gives x = 1.
    return Vector3::Lerp(previousPosition_, position(), a);
}
Quaternion Rigidbody::InterpolatedRotation(float a) const {
    return Quaternion::Slerp(previousRotation_, rotation(), a);
}
void Rigidbody::MovePosition(Vector3 p) {
    // Only the transform moves here; PreStepBodies notices the changed stamp. A kinematic body
    // then gets a velocity from the move, while a dynamic one jumps there and keeps the velocity
    // it had.
    transform()->SetPosition(p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    transform()->SetRotation(q);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = RigidOf(actor_);
    return rb && !isKinematic_ && !rb->isActive();
}
void Rigidbody::Sleep() {
    if (btRigidBody* rb = RigidOf(actor_)) {
        if (isKinematic_) return;
        // The velocities are cleared first, so that the body does not resume its old motion when
        // it wakes.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}
void Rigidbody::WakeUp() {
    if (btRigidBody* rb = RigidOf(actor_)) rb->activate(true);
}

void Rigidbody::OnEnable() {
    detail::PhysicsAccess::RegisterBody(this);
}
void Rigidbody::OnDisable() {
    detail::PhysicsAccess::UnregisterBody(this);
}
void Rigidbody::OnDestroy() {
    detail::PhysicsAccess::UnregisterBody(this);
}

namespace detail {

Actor* PhysicsAccess::ActorOf(const Rigidbody* b) {
    return b->actor_;
}

void PhysicsAccess::RegisterBody(Rigidbody* b) {
    if (b->world_) return;
    PhysicsWorld* w = WorldToJoin("Rigidbody");
    if (!w) return;
    PhysicsImpl& impl = w->impl();
    b->world_ = w;
    auto* a = new Actor;
    a->kind = ActorKind::Body;
    a->body = b;
    a->owner = b->gameObject();
    // No motion state is passed because poses are copied by hand. The empty shape and unit inertia
    // are placeholders: the body joins the Bullet world only when BuildBody has set the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(b->mass_, nullptr, &impl.emptyShape, btVector3(1, 1, 1));
    auto* rb = new btRigidBody(info);
    rb->setUserPointer(a);
    // Only a body that is really at rest sleeps; Bullet's defaults would freeze a slowly rolling cart.
    rb->setSleepingThresholds(0.02f, 0.02f);
    a->object = rb;
    a->appliedDt = -1.0f;
    impl.actors.push_back(a);
    impl.bodies.push_back(b);
    b->actor_ = a;
    // Makes BuildBody take both step poses from the transform, so a body that is enabled again
    // does not blend in from where it was before.
    b->hasPose_ = false;
    impl.MarkDirty(a);
    ++impl.topologyVersion;
    // Colliders below now belong to this body (those already registered elsewhere move over).
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        ColliderChanged(c);
}

void PhysicsAccess::UnregisterBody(Rigidbody* b) {
    if (!b->world_) return;
    PhysicsImpl& impl = b->world_->impl();
    Actor* a = b->actor_;
    // The loop below walks a copy because Detach edits the actor's collider list. The actor is
    // destroyed only once no collider is attached to it.
    impl.bodies.erase(std::remove(impl.bodies.begin(), impl.bodies.end(), b), impl.bodies.end());
    if (a) {
        // Its colliders fall back to whatever holds them now (a body above, or the static world).
        for (Collider* c : std::vector<Collider*>(a->colliders)) {
            Detach(impl, c);
            ColliderChanged(c);
        }
        impl.DestroyActor(a);
    }
    b->actor_ = nullptr;
    b->world_ = nullptr;
    ++impl.topologyVersion;
}

void PhysicsAccess::BodyChanged(Rigidbody* b) {
    // An unregistered body needs no mark: the fields keep their values, and RegisterBody marks its
    // new actor dirty.
    if (b->world_ && b->actor_) b->world_->impl().MarkDirty(b->actor_);
}

namespace {
// Inertia of a child shape about the body's centre of mass, in the body's frame.
btMatrix3x3 ChildInertia(btCollisionShape* shape, float m, const btTransform& local) {
    btVector3 diag(0, 0, 0);
    // Bullet gives no local inertia for concave shapes, so a triangle mesh contributes only the
    // offset term below.
    if (m > 0 && shape->isConvex()) shape->calculateLocalInertia(m, diag);
    btMatrix3x3 d(diag.x(), 0, 0, 0, diag.y(), 0, 0, 0, diag.z());
    btMatrix3x3 r = local.getBasis();
    // Turns the inertia from the child's own axes into the body's axes.
    btMatrix3x3 i = r * d * r.transpose();
    btVector3 o = local.getOrigin();
    // Parallel axes: m (|o|^2 E - o o^T).
    btScalar oo = o.dot(o);
    // For m = 2 at o = (0, 3, 0) this adds 2 * 9 = 18 about X and Z and 2 * (9 - 9) = 0 about Y,
    // the axis that the offset lies on.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            i[row][col] += m * ((row == col ? oo : 0) - o[row] * o[col]);
    return i;
}
} // namespace

void PhysicsAccess::BuildBody(PhysicsImpl& impl, Actor* a) {
    Rigidbody* b = a->body;
    btRigidBody* rb = a->rigid();
    // The body leaves the world before its shapes are freed, since Bullet's pairs and contacts
    // refer to them. Adding it again at the end also passes on the new group and mask.
    if (a->inWorld) {
        impl.world.removeRigidBody(rb);
        a->inWorld = false;
    }
    a->kinematic = b->isKinematic_;
    // Fresh child shapes, with their poses in the owner's frame.
    delete a->compound;
    a->compound = nullptr;
    const Transform* owner = a->owner;
    Vector3 ownerPos = owner->position();
    Quaternion ownerInv = Quaternion::Inverse(owner->rotation());
    struct Child {
        Collider* c;
        btCollisionShape* shape;
        Vector3 pos;    // owner frame
        Quaternion rot; // owner frame
        float volume;
    };
    std::vector<Child> children;
    children.reserve(a->colliders.size());
    float totalVolume = 0;
    Vector3 weighted{0, 0, 0};
    for (Collider* c : a->colliders) {
        if (auto* m = dynamic_cast<MeshCollider*>(c)) {
            // Only a dynamic body forces the hull. The flag is stored before CreateShape runs, and
            // the warning appears when it changes to true, not at each rebuild.
            bool force = !a->kinematic && !m->convex();
            if (force && !m->forcedConvex_)
                Log::Warning(Str("MeshCollider on '", c->gameObject()->name(),
                                 "' moves with a dynamic body; using its convex hull"));
            m->forcedConvex_ = force;
        }
        // The old compound that referred to this shape is already gone, and it did not own its
        // children.
        delete c->shape_;
        Vector3 scale = AbsScale(c->gameObject()->lossyScale());
        c->shape_ = c->CreateShape(scale);
        // A collider without a shape keeps -1, which makes PreStepBodies pass over it.
        c->childIndex_ = -1;
        if (!c->shape_) continue;
        Vector3 world = c->gameObject()->TransformPoint(c->ShapeCenter());
        // The offset is turned into the owner's axes but not divided by its scale. The floor on
        // the volume keeps flat meshes from having no weight and the total from being zero.
        Child ch{c, c->shape_, ownerInv * (world - ownerPos), ownerInv * c->gameObject()->rotation(),
                 std::max(c->Volume(scale), 1e-6f)};
        totalVolume += ch.volume;
        weighted += ch.pos * ch.volume;
        children.push_back(ch);
        c->childStamp_ = ChainStamp(c->gameObject(), owner);
    }
    // The default centre is the volume-weighted mean: volumes 1 at x = 0 and 3 at x = 4 give 12 /
    // 4 = 3.
    a->com = b->customCenterOfMass_ ? b->centerOfMass_
                                    : (totalVolume > 0 ? weighted / totalVolume : Vector3::zero());

    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    float friction = 0.6f, restitution = 0.0f;
    if (!children.empty()) {
        a->compound = new btCompoundShape(true, static_cast<int>(children.size()));
        // Bullet has one friction and one restitution per body, so the first child with a shape
        // sets them for the whole body.
        friction = children.front().c->friction_;
        restitution = children.front().c->bounciness_;
        // Collider references in the compound follow the colliders' order; a collider without a shape
        // (an empty mesh) is left out, so map children back through childIndex_.
        for (Child& ch : children) {
            btTransform local;
            local.setRotation(ToBt(ch.rot));
            // Measured from the centre of mass, because that is the origin of the Bullet body.
            local.setOrigin(ToBt(ch.pos - a->com));
            ch.c->childIndex_ = a->compound->getNumChildShapes();
            a->compound->addChildShape(local, ch.shape);
            // The mass is shared out by volume: mass 8 over volumes 1 and 3 gives 2 and 6.
            btMatrix3x3 ci = ChildInertia(ch.shape, b->mass_ * ch.volume / totalVolume, local);
            inertia = btMatrix3x3(inertia[0] + ci[0], inertia[1] + ci[1], inertia[2] + ci[2]);
        }
        // The compound's children are addressed by index in queries: keep a->colliders in that order.
        std::vector<Collider*> ordered;
        ordered.reserve(children.size());
        for (Child& ch : children)
            ordered.push_back(ch.c);
        // Colliders without a shape go to the end, where they do not shift the positions that
        // match child indices.
        for (Collider* c : a->colliders)
            if (!c->shape_) ordered.push_back(c);
        a->colliders.swap(ordered);
        rb->setCollisionShape(a->compound);
    } else {
        rb->setCollisionShape(&impl.emptyShape);
    }
    // Bullet stores inertia as three values along the body's axes, so the off-diagonal terms are
    // left out.
    btVector3 diag(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (children.empty() || diag.length2() <= 0) {
        // A cube with side 1 has m * (1 + 1) / 12 = m / 6 about each axis, so mass 12 gives 2.
        float k = b->mass_ / 6.0f; // a unit cube
        diag = btVector3(k, k, k);
    }
    // Bullet reads zero inertia as no rotation about that axis, so each axis gets a small floor.
    for (int i = 0; i < 3; ++i)
        diag[i] = std::max(diag[i], b->mass_ * 1e-4f);

    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (a->kinematic) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must not fall asleep, as it is moved from outside.
        rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setCollisionFlags(flags);
        rb->setMassProps(b->mass_, diag);
        // Bullet's normal setter does not leave DISABLE_DEACTIVATION, so a body that was kinematic
        // before has to be forced out of it or it could never sleep.
        if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    int rbFlags = rb->getFlags();
    rb->setFlags(b->useGravity_ ? (rbFlags & ~BT_DISABLE_WORLD_GRAVITY)
                                : (rbFlags | BT_DISABLE_WORLD_GRAVITY));
    rb->setFriction(friction);
    rb->setRestitution(restitution);
    b->SetConstraints(b->constraints_);
    btTransform t = a->FrameFromTransforms();
    rb->setWorldTransform(t);
    // Bullet measures kinematic velocity from this pose. If it kept an old value, a rebuilt body
    // would seem to have moved during the next step.
    rb->setInterpolationWorldTransform(t);
    rb->setCenterOfMassTransform(t);
    rb->updateInertiaTensor(); // the world inertia follows the pose just set
    a->poseStamp = ChainStamp(a->owner, nullptr);
    // Later rebuilds keep the two step poses, so changing a collider in motion does not disturb
    // interpolation.
    if (!b->hasPose_) {
        b->currentPosition_ = b->previousPosition_ = owner->position();
        b->currentRotation_ = b->previousRotation_ = owner->rotation();
        b->hasPose_ = true;
    }

    uint32_t group = 0, mask = 0;
    for (Collider* c : a->colliders) {
        int layer = c->gameObject()->layer();
        // The body collides as the union of its colliders: children on layers 0 and 3 give group 1
        // + 8 = 9, and their masks are joined likewise.
        group |= 1u << layer;
        mask |= Layers::CollisionMask(layer);
    }
    // Without colliders the owner's own layer decides.
    if (group == 0) {
        group = 1u << a->owner->layer();
        mask = Layers::CollisionMask(a->owner->layer());
    }
    a->group = group;
    a->mask = mask;
    a->appliedDt = -1.0f;
    impl.world.addRigidBody(rb, static_cast<int>(group), static_cast<int>(mask));
    // addRigidBody hands out the world's gravity; a body that ignores gravity gets none.
    if (!b->useGravity_) rb->setGravity(btVector3(0, 0, 0));
    a->inWorld = true;
    ++a->version;
}

void PhysicsAccess::PreStepBodies(PhysicsImpl& impl, float dt) {
    int iterations = 10;
    for (Actor* a : impl.actors) {
        if (!a->inWorld) continue;
        if (a->kind != ActorKind::Body) {
            // Scenery and triggers that were moved by hand (gates, a camera's trigger).
            uint32_t stamp = ChainStamp(a->owner, nullptr);
            if (stamp != a->poseStamp) {
                a->poseStamp = stamp;
                a->object->setWorldTransform(a->FrameFromTransforms());
                impl.world.updateSingleAabb(a->object);
            }
            continue;
        }
        btRigidBody* rb = a->rigid();
        Rigidbody* b = a->body;
        // Children that moved inside the body (folding parts) update their place in the compound.
        if (a->compound) {
            bool moved = false;
            for (Collider* c : a->colliders) {
                if (c->childIndex_ < 0) continue;
                // Measured against the owner, whereas the stamp below covers the whole chain; it
                // tells a child moved within the body from a move of the body itself.
                uint32_t s = ChainStamp(c->gameObject(), a->owner);
                if (s == c->childStamp_) continue;
                c->childStamp_ = s;
                Quaternion inv = Quaternion::Inverse(a->owner->rotation());
                Vector3 world = c->gameObject()->TransformPoint(c->ShapeCenter());
                btTransform local;
                local.setRotation(ToBt(inv * c->gameObject()->rotation()));
                local.setOrigin(ToBt(inv * (world - a->owner->position()) - a->com));
                // The false puts off the bounds, which are recalculated once after the loop. The
                // centre of mass and inertia stay as they were built.
                a->compound->updateChildTransform(c->childIndex_, local, false);
                moved = true;
            }
            if (moved) {
                a->compound->recalculateLocalAabb();
                impl.world.updateSingleAabb(rb);
            }
        }
        uint32_t stamp = ChainStamp(a->owner, nullptr);
        if (a->kinematic) {
            if (stamp != a->poseStamp) {
                // Bullet derives the kinematic velocity from the last and the new pose.
                a->poseStamp = stamp;
                // Bullet should see the end pose when it derives the velocity but the start pose
                // when it collides, so both are kept: RewindKinematics restores the first and
                // PostStepBodies the second.
                a->kinematicStart = rb->getWorldTransform();
                a->kinematicEnd = a->FrameFromTransforms();
                a->kinematicMoved = true;
                rb->setWorldTransform(a->kinematicEnd);
                impl.world.updateSingleAabb(rb);
            }
            continue;
        }
        if (stamp != a->poseStamp) {
            // Teleported by hand: take the pose, keep the velocity, no blending across the jump.
            a->poseStamp = stamp;
            btTransform t = a->FrameFromTransforms();
            rb->setCenterOfMassTransform(t);
            rb->setInterpolationWorldTransform(t);
            rb->activate();
            b->previousPosition_ = b->currentPosition_ = a->owner->position();
            b->previousRotation_ = b->currentRotation_ = a->owner->rotation();
        }
        // The damping depends on dt, so it is recomputed only when dt changes or a setter has
        // reset appliedDt.
        if (a->appliedDt != dt) {
            a->appliedDt = dt;
            rb->setDamping(BulletDamping(b->drag_, dt), BulletDamping(b->angularDrag_, dt));
        }
        // Bullet has one iteration count for the whole world, so the most demanding awake body
        // decides: 6 and 25 give 25. Sleeping bodies do not raise it.
        if (rb->isActive()) iterations = std::max(iterations, b->solverIterations_);
    }
    impl.world.getSolverInfo().m_numIterations = iterations;
}

void PhysicsAccess::RewindKinematics(PhysicsImpl& impl) {
    for (Actor* a : impl.actors)
        if (a->kinematicMoved) a->rigid()->setWorldTransform(a->kinematicStart);
}

void PhysicsAccess::PostStepBodies(PhysicsImpl& impl) {
    for (Actor* a : impl.actors) {
        if (a->kinematicMoved) {
            a->kinematicMoved = false;
            btRigidBody* rb = a->rigid();
            rb->setWorldTransform(a->kinematicEnd);
            // With both poses equal, a body that is not moved again has zero velocity in the next
            // step.
            rb->setInterpolationWorldTransform(a->kinematicEnd);
            impl.world.updateSingleAabb(rb);
        }
    }
    for (Actor* a : impl.actors) {
        if (a->kind != ActorKind::Body || !a->inWorld) continue;
        Rigidbody* b = a->body;
        // Also done for sleeping bodies: both poses become equal, so interpolation comes to rest
        // instead of repeating the last move.
        b->previousPosition_ = b->currentPosition_;
        b->previousRotation_ = b->currentRotation_;
        if (a->kinematic) {
            b->currentPosition_ = a->owner->position();
            b->currentRotation_ = a->owner->rotation();
            continue;
        }
        btRigidBody* rb = a->rigid();
        if (!rb->isActive()) continue;
        const btTransform& t = rb->getCenterOfMassTransform();
        Quaternion q = FromBt(t.getRotation()).normalized();
        // Undoes FrameFromTransforms: an unrotated body with its centre of mass at height 1.5 and
        // com 0.5 up puts the owner at height 1. The rotation was normalised first so that
        // rounding does not build up.
        Vector3 p = FromBt(t.getOrigin()) - q * a->com;
        a->owner->SetPositionAndRotation(p, q);
        // Taken after the write, or the next PreStepBodies would treat this move as a teleport.
        a->poseStamp = ChainStamp(a->owner, nullptr);
        b->currentPosition_ = p;
        b->currentRotation_ = q;
    }
    // A body nested under another one moved with it; take the stamps once everything is written.
    for (Actor* a : impl.actors)
        if (a->kind == ActorKind::Body && a->inWorld) a->poseStamp = ChainStamp(a->owner, nullptr);
}

} // namespace detail
} // namespace engine
