#pragma once
// Position, rotation and scale of a scene object in its parent's frame, with the world matrix cached
// behind a dirty flag (a node that is dirty has only dirty descendants, so marking stops early).
// Every scene object is its own transform: GameObject derives from Transform, so a transform costs no
// extra allocation and transform() and gameObject() are free conversions.
#include "platform/core/Handle.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform : public Object {
public:
    GameObject* gameObject();
    const GameObject* gameObject() const;

    // World space.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // Scale as seen in the world (product of the chain's scales; exact without skew).
    Vector3 lossyScale() const;

    // Parent space.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns the object so its forward points along direction (up kept as world up).
    void SetForward(Vector3 direction);

    // Hierarchy. Children keep their order; later siblings draw on top in the UI.
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose (the local values change); otherwise the local values stay.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return childCount_; }
    Transform* GetChild(int index) const; // null when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const; // true for itself too
    // The first direct child with this exact name, or a path "a/b/c" of names.
    Transform* Find(std::string_view nameOrPath) const;

    // Space conversions.
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    // Directions turn but keep their length; vectors also scale.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Movement.
    void Translate(Vector3 delta, Space space = Space::Self);
    // Space::Self turns about its own axes (rotation * turn); Space::World about the world's (turn *
    // rotation).
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

protected:
    Transform() = default;
    ~Transform() = default;
    void DetachFromParent();
    void AttachToParent(Transform* p, int index);
    void MarkDirty();
    const float* World3x4() const; // refreshes the cache when dirty
    friend class GameObject;
    friend class World;

    // Layout is chosen for size: fields of half a million crop objects add up.
    mutable float world_[12]; // cached local-to-world, rows 0..2 of the matrix, column-major 3x4
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    int32_t childCount_ = 0;
    Transform* parent_ = nullptr;
    Transform* firstChild_ = nullptr; // children form a circular list: first->prev is the last
    Transform* prevSibling_ = nullptr;
    Transform* nextSibling_ = nullptr;
    mutable bool worldDirty_ = true;
};

} // namespace engine
