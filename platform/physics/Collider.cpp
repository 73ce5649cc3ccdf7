/*
 * Ties colliders to Bullet objects. Enabling, disabling and property changes go through
 * PhysicsAccess, which mostly just records the work: a collider is put in the world's
 * pendingResolve list, and Resolve later decides whether it joins a rigid body's actor or gets a
 * static or trigger actor of its own. BuildSingle then makes the shape and Bullet object state for
 * those single-collider actors. A collider's world_ pointer tells whether it is registered, and
 * the steps here test it before touching the world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Starts at 1 and only counts up, so indexes follow creation order and are not reused after a
// collider is destroyed.
uint64_t gNextColliderIndex = 1;
} // namespace

Collider::Collider() : creationIndex_(gNextColliderIndex++) {}

Collider::~Collider() {
    // OnDisable and OnDestroy may have done this already; the first call clears world_, which
    // turns later ones into no-ops.
    detail::PhysicsAccess::UnregisterCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // Must be set before the call below, which compares the new flag with the trigger list to
    // detect the switch.
    isTrigger_ = trigger;
    detail::PhysicsAccess::ColliderChanged(this);
}

void Collider::SetFriction(float f) {
    // Negative friction becomes 0; there is no upper limit.
    friction_ = f < 0 ? 0 : f;
    // BuildSingle copies the material to the Bullet object, so a material change needs the same
    // rebuild as a size change.
    MarkShapeDirty();
}

void Collider::SetBounciness(float b) {
    bounciness_ = Mathf::Clamp01(b);
    MarkShapeDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
    // A registered collider passes even if it is not active at this moment.
    if (!world_ && !isActiveAndEnabled()) return nullptr;
    return detail::EnabledBodyAbove(gameObject());
}

void Collider::MarkShapeDirty() {
    detail::PhysicsAccess::ColliderChanged(this);
}

void Collider::OnEnable() {
    detail::PhysicsAccess::RegisterCollider(this);
}
void Collider::OnDisable() {
    detail::PhysicsAccess::UnregisterCollider(this);
}
void Collider::OnDestroy() {
    detail::PhysicsAccess::UnregisterCollider(this);
}

namespace detail {

PhysicsImpl* PhysicsAccess::ImplOf(PhysicsWorld* w) {
    return w ? &w->impl() : nullptr;
}
btCollisionShape* PhysicsAccess::ShapeOf(Collider* c, Vector3 scale) {
    return c->CreateShape(scale);
}
Vector3 PhysicsAccess::CenterOf(const Collider* c) {
    return c->ShapeCenter();
}
float PhysicsAccess::VolumeOf(const Collider* c, Vector3 scale) {
    return c->Volume(scale);
}
bool PhysicsAccess::ConcaveOf(const Collider* c) {
    return c->IsConcave();
}
Actor* PhysicsAccess::ActorOf(const Collider* c) {
    return c->actor_;
}
uint64_t PhysicsAccess::IndexOf(const Collider* c) {
    return c->creationIndex_;
}

// For a body, child indexes the collider list; an index out of range, such as -1, falls back to
// the first collider. Other actors hold a single collider, so child is ignored.
Collider* PhysicsAccess::ColliderOfChild(const Actor* a, int child) {
    if (a->kind != ActorKind::Body) return a->single;
    if (a->colliders.empty()) return nullptr;
    if (child < 0 || child >= static_cast<int>(a->colliders.size())) return a->colliders.front();
    return a->colliders[static_cast<size_t>(child)];
}

void PhysicsAccess::RegisterCollider(Collider* c) {
    // A second call would otherwise queue the collider twice.
    if (c->world_) return;
    PhysicsWorld* w = WorldToJoin("Collider");
    if (!w) return;
    c->world_ = w;
    PhysicsImpl& impl = w->impl();
    // No Bullet object is made yet; Resolve picks the actor when the list is worked through.
    c->pendingResolve_ = true;
    impl.pendingResolve.push_back(c);
    if (c->isTrigger_) impl.triggers.push_back(c);
    ++impl.topologyVersion;
}

// The order matters: Detach needs the shape to find it in a body's compound, so the shape is
// deleted only afterwards, and world_ is cleared once nothing needs it. Removing c from both lists
// leaves no dangling pointer there.
void PhysicsAccess::UnregisterCollider(Collider* c) {
    if (!c->world_) return;
    PhysicsImpl& impl = c->world_->impl();
    if (c->pendingResolve_) {
        impl.pendingResolve.erase(std::remove(impl.pendingResolve.begin(), impl.pendingResolve.end(), c),
                                  impl.pendingResolve.end());
        c->pendingResolve_ = false;
    }
    impl.triggers.erase(std::remove(impl.triggers.begin(), impl.triggers.end(), c), impl.triggers.end());
    Detach(impl, c);
    DropPairsOf(impl, c);
    delete c->shape_;
    c->shape_ = nullptr;
    c->world_ = nullptr;
    ++impl.topologyVersion;
}

void PhysicsAccess::ColliderChanged(Collider* c) {
    if (!c->world_) return;
    PhysicsImpl& impl = c->world_->impl();
    // List membership still shows the former trigger state, so a mismatch with the flag means the
    // collider has just switched.
    bool isTrigger = std::find(impl.triggers.begin(), impl.triggers.end(), c) != impl.triggers.end();
    if (isTrigger != c->isTrigger_) {
        if (c->isTrigger_)
            impl.triggers.push_back(c);
        else
            impl.triggers.erase(std::remove(impl.triggers.begin(), impl.triggers.end(), c),
                                impl.triggers.end());
        // Pairs recorded under the former role no longer apply.
        DropPairsOf(impl, c);
    }
    // Several property changes in a row queue the collider once.
    if (!c->pendingResolve_) {
        c->pendingResolve_ = true;
        impl.pendingResolve.push_back(c);
    }
}

// Takes the collider out of whatever Bullet object holds it.
void PhysicsAccess::Detach(PhysicsImpl& impl, Collider* c) {
    Actor* a = c->actor_;
    if (!a) return;
    if (a->kind == ActorKind::Body) {
        if (a->compound && c->shape_) a->compound->removeChildShape(c->shape_);
        a->colliders.erase(std::remove(a->colliders.begin(), a->colliders.end(), c), a->colliders.end());
        // The body lives on without this collider and has to be rebuilt; the collider keeps
        // ownership of its shape.
        impl.MarkDirty(a);
    } else {
        // A static or trigger actor exists for this one collider, so it goes with it.
        impl.DestroyActor(a);
    }
    c->actor_ = nullptr;
    c->childIndex_ = -1;
}

void PhysicsAccess::Resolve(PhysicsImpl& impl, Collider* c) {
    // Cleared first, so a change made from here on can queue the collider again.
    c->pendingResolve_ = false;
    if (!c->world_) return;
    Actor* body = nullptr;
    // Triggers skip the body lookup and so get an actor of their own even below a rigid body.
    if (!c->isTrigger_) {
        Rigidbody* rb = c->attachedRigidbody();
        if (rb) body = ActorOf(rb);
    }
    Actor* cur = c->actor_;
    if (body) {
        if (cur == body) {
            impl.MarkDirty(body);
            return;
        }
        Detach(impl, c);
        // Keeps the list sorted by creation index, whatever order colliders are enabled in: index
        // 5 goes between 3 and 8.
        auto pos = std::lower_bound(
            body->colliders.begin(), body->colliders.end(), c,
            [](const Collider* x, const Collider* y) { return x->creationIndex_ < y->creationIndex_; });
        body->colliders.insert(pos, c);
        c->actor_ = body;
        impl.MarkDirty(body);
        return;
    }
    ActorKind kind = c->isTrigger_ ? ActorKind::Trigger : ActorKind::Static;
    // The existing actor already has the right role and only needs a rebuild. A switch between
    // static and trigger, or leaving a body, falls through to a new actor.
    if (cur && cur->kind == kind) {
        impl.MarkDirty(cur);
        return;
    }
    Detach(impl, c);
    auto* a = new Actor;
    a->kind = kind;
    a->single = c;
    a->owner = c->gameObject();
    a->object = new btCollisionObject;
    // Lets code holding the Bullet object find its way back to the actor.
    a->object->setUserPointer(a);
    impl.actors.push_back(a);
    c->actor_ = a;
    impl.MarkDirty(a);
}

void PhysicsAccess::BuildSingle(PhysicsImpl& impl, Actor* a) {
    Collider* c = a->single;
    // The object leaves the world before its shape is deleted, since Bullet would otherwise still
    // reach the freed shape.
    if (a->inWorld) {
        impl.world.removeCollisionObject(a->object);
        a->inWorld = false;
    }
    delete c->shape_;
    // Cleared before CreateShape runs, because an override may call builtShape() and must not get
    // the deleted pointer.
    c->shape_ = nullptr;
    c->shape_ = c->CreateShape(AbsScale(a->owner->lossyScale()));
    if (!c->shape_) return; // nothing to collide with yet (an empty mesh or heightfield)
    a->object->setCollisionShape(c->shape_);
    a->object->setWorldTransform(a->FrameFromTransforms());
    // Both transforms must agree, or the object would keep an outdated interpolation pose after
    // being moved.
    a->object->setInterpolationWorldTransform(a->object->getWorldTransform());
    a->object->setFriction(c->friction_);
    a->object->setRestitution(c->bounciness_);
    a->poseStamp = ChainStamp(a->owner, nullptr);
    int layer = a->owner->layer();
    // One bit per layer: layer 5 gives group 32.
    a->group = 1u << layer;
    if (a->kind == ActorKind::Trigger) {
        a->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Triggers find their contacts by query; no broadphase pairs are needed.
        a->mask = 0;
    } else {
        a->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        a->mask = Layers::CollisionMask(layer);
    }
    // Scenery sleeps, as Bullet's own static bodies do: the world then leaves its bounds alone every
    // step (scenery moved by hand is refreshed before the step). Triggers stay awake: some of Bullet's
    // pair tests skip two sleeping objects, and a trigger's query must see a parked body.
    a->object->forceActivationState(a->kind == ActorKind::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
    impl.world.addCollisionObject(a->object, static_cast<int>(a->group), static_cast<int>(a->mask));
    a->inWorld = true;
    // Reached only when a shape was built and the object was added to the world.
    ++a->version;
}

} // namespace detail
} // namespace engine
