#pragma once
// Base of every collider. A collider is part of the rigid body found on its own object or nearest
// above it in the hierarchy (all colliders under one body form one compound shape); without a body it
// is static scenery. Its layer is its scene object's layer().
//
// Triggers never push anything: they report OnTriggerEnter / Stay / Exit to the components on both
// sides (the colliders' objects and their bodies' objects) and are left out of ray and overlap queries
// unless a query asks for them. A trigger follows its transform every physics step, so a trigger on a
// camera or on a moving body needs no body of its own.
//
// Shape properties may be changed at run time; the shape is rebuilt before the next physics step or
// query. Sizes are in the object's local units and follow its lossy scale.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct Actor;
struct PhysicsAccess;
} // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // Surface material: Coulomb friction (0 ... 1+) and restitution (0 ... 1).
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    // The body this collider moves with, or null for static scenery.
    Rigidbody* attachedRigidbody() const;
    // Creation order, used to give queries a stable order.
    uint64_t creationIndex() const { return creationIndex_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    // Rebuild the shape before the next step or query.
    void MarkShapeDirty();
    // The Bullet shape built last from CreateShape and still in use, or null (for shapes that can be
    // edited in place, such as a heightfield reading its heights where they are).
    btCollisionShape* builtShape() const { return shape_; }
    // Builds the Bullet shape in the collider's frame, sizes multiplied by scale (the lossy scale).
    virtual btCollisionShape* CreateShape(Vector3 scale) = 0;
    // Offset of the shape's origin in the object's local frame (before scale).
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    // Rough volume in world units, for the body's mass distribution.
    virtual float Volume(Vector3 scale) const = 0;
    // Triangle meshes and heightfields cannot move with a dynamic body.
    virtual bool IsConcave() const { return false; }

private:
    friend struct detail::PhysicsAccess;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    uint64_t creationIndex_ = 0;
    PhysicsWorld* world_ = nullptr;     // set while registered
    detail::Actor* actor_ = nullptr;    // the Bullet object it is part of
    btCollisionShape* shape_ = nullptr; // owned; rebuilt with its actor
    int childIndex_ = -1;               // index in the actor's compound
    uint32_t childStamp_ = 0;           // pose versions between the collider and its body
    bool pendingResolve_ = false;
};

} // namespace engine
