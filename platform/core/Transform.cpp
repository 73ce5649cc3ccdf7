/*
 * Places objects in a tree: each node stores its pose relative to its parent, and World3x4 derives
 * the world matrix on demand and caches it. Setters write local values and call MarkDirty, which
 * invalidates the node and its descendants; the next read rebuilds what it needs up the parent
 * chain. World-space setters first convert into the parent's frame and then go through the local
 * ones. DetachFromParent and AttachToParent only edit links, so a caller that changes the parent
 * must also refresh the pose and activity, as SetParent does.
 */
#include "platform/core/Transform.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cstring>

namespace engine {

namespace {
// world_ holds rows 0..2 of the 4x4 local-to-world matrix, column-major: w[c * 3 + r].
void ToMatrix(const float* w, Matrix4x4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            m.at(r, c) = w[c * 3 + r];
    m.at(3, 0) = m.at(3, 1) = m.at(3, 2) = 0.0f;
    m.at(3, 3) = 1.0f;
}
void FromMatrix(const Matrix4x4& m, float* w) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            w[c * 3 + r] = m.at(r, c);
}
} // namespace

// The recursion stops at the first clean ancestor: a clean node cannot sit below a dirty one, so
// nothing above it needs a rebuild either.
const float* Transform::World3x4() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            Matrix4x4 p;
            ToMatrix(parent_->World3x4(), p);
            FromMatrix(p * local, world_);
        } else {
            FromMatrix(local, world_);
        }
        worldDirty_ = false;
    }
    return world_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m;
    ToMatrix(World3x4(), m);
    return m;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Slots 0-2, 3-5 and 6-8 are the scaled axes and 9-11 the translation. With identity axes and
    // a translation of (5, 0, 0), the point (1, 2, 3) becomes (6, 2, 3).
    const float* w = World3x4();
    return {w[0] * p.x + w[3] * p.y + w[6] * p.z + w[9], w[1] * p.x + w[4] * p.y + w[7] * p.z + w[10],
            w[2] * p.x + w[5] * p.y + w[8] * p.z + w[11]};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    const float* w = World3x4();
    return {w[0] * v.x + w[3] * v.y + w[6] * v.z, w[1] * v.x + w[4] * v.y + w[7] * v.z,
            w[2] * v.x + w[5] * v.y + w[8] * v.z};
}

void Transform::MarkDirty() {
    // Invariant: a dirty node has only dirty descendants, so the walk stops at dirty subtrees.
    if (worldDirty_) return;
    worldDirty_ = true;
    if (!firstChild_) return;
    Transform* c = firstChild_;
    do {
        c->MarkDirty();
        c = c->nextSibling_;
    } while (c != firstChild_);
}

Vector3 Transform::position() const {
    const float* w = World3x4();
    return {w[9], w[10], w[11]};
}

void Transform::SetPosition(Vector3 p) {
    if (parent_) {
        SetLocalPosition(parent_->InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

Quaternion Transform::rotation() const {
    // Composed from the chain's rotations and not read from the matrix, whose axes also carry
    // scale.
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    if (parent_) {
        // Undoes the parent's turn first: with the parent at 90 degrees about an axis, a world
        // rotation of 120 about the same axis is stored as 30.
        SetLocalRotation(Quaternion::Inverse(parent_->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = Vector3::Scale(t->localScale_, s);
    return s;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalized so that repeated small turns through Rotate do not let rounding drift the length
    // away from 1.
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetForward(Vector3 direction) {
    SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount_) return nullptr; // a query: content asks "is there a first child?"
    Transform* c = firstChild_;
    if (index > childCount_ / 2) {
        // The list is circular: walk backwards from the last child for the back half.
        c = firstChild_->prevSibling_;
        // With 5 children, index 3 starts at child 4 and takes one step back; index 2 walks
        // forward from the first.
        for (int i = childCount_ - 1; i > index; --i)
            c = c->prevSibling_;
        return c;
    }
    for (int i = 0; i < index; ++i)
        c = c->nextSibling_;
    return c;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered by creation in their scene.
        return 0;
    }
    int i = 0;
    for (const Transform* c = parent_->firstChild_; c != this; c = c->nextSibling_)
        ++i;
    return i;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    Transform* p = parent_;
    // An only child links to itself, so there are no neighbours to splice.
    if (p->childCount_ == 1) {
        p->firstChild_ = nullptr;
    } else {
        prevSibling_->nextSibling_ = nextSibling_;
        nextSibling_->prevSibling_ = prevSibling_;
        if (p->firstChild_ == this) p->firstChild_ = nextSibling_;
    }
    --p->childCount_;
    parent_ = nullptr;
    prevSibling_ = nextSibling_ = nullptr;
}

// The node must already be detached. An index below zero or past the end appends.
void Transform::AttachToParent(Transform* p, int index) {
    parent_ = p;
    if (!p->firstChild_) {
        p->firstChild_ = this;
        prevSibling_ = nextSibling_ = this;
    } else {
        if (index < 0 || index > p->childCount_) index = p->childCount_;
        // Insert before the child now at index (before first == after last, for appends).
        Transform* before = index == p->childCount_ ? p->firstChild_ : p->GetChild(index);
        // With children A, B, C and index 1, before is B and the ring becomes A, this, B, C. For
        // an append before is A, so the node lands after C and firstChild_ stays put.
        prevSibling_ = before->prevSibling_;
        nextSibling_ = before;
        before->prevSibling_->nextSibling_ = this;
        before->prevSibling_ = this;
        if (index == 0) p->firstChild_ = this;
    }
    ++p->childCount_;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    Transform* p = parent_;
    if (index < 0) index = 0;
    // Detaching first means index counts positions without this node: moving B to 2 in A, B, C, D
    // gives A, C, B, D.
    DetachFromParent();
    if (index > p->childCount_) index = p->childCount_;
    AttachToParent(p, index);
}

void Transform::SetAsLastSibling() {
    // One less than the count, since the node itself leaves the list before it is put back.
    if (parent_) SetSiblingIndex(parent_->childCount_ - 1);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Descends one name per round and takes the first child that matches, without going back to try a
// later one of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        bool found = false;
        NameId id = Names::Lookup(part, &found);
        if (!found) return nullptr;
        Transform* next = nullptr;
        for (int i = 0; i < current->childCount_ && !next; ++i) {
            Transform* c = current->GetChild(i);
            if (c->gameObject()->nameId() == id) next = c;
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the node itself, so parenting to itself is refused along with parenting to
    // a descendant.
    FARM_EXPECT_OR_RETURN_VOID(!newParent || !newParent->IsChildOf(this),
                               Str("SetParent would make '", gameObject()->name(), "' its own ancestor"));
    Vector3 wp;
    Quaternion wr;
    Matrix4x4 world;
    // The world pose must be read before the links change, since these getters walk the old parent
    // chain.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        world = localToWorldMatrix();
    }
    GameObject* self = gameObject();
    bool wasActive = self->activeInHierarchy();
    Scene* scene = self->scene();
    DetachFromParent();
    if (newParent) AttachToParent(newParent, -1);
    if (worldPositionStays) {
        localRotation_ =
            newParent ? Quaternion::Normalize(Quaternion::Inverse(newParent->rotation()) * wr) : wr;
        localPosition_ = newParent ? newParent->InverseTransformPoint(wp) : wp;
        // Keep the world scale as far as a scale vector can express it.
        Vector3 ws{Vector3(world.at(0, 0), world.at(1, 0), world.at(2, 0)).magnitude(),
                   Vector3(world.at(0, 1), world.at(1, 1), world.at(2, 1)).magnitude(),
                   Vector3(world.at(0, 2), world.at(1, 2), world.at(2, 2)).magnitude()};
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 gives 3. A zero parent scale gives 0 and
        // avoids the division.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    }
    worldDirty_ = false; // force the walk: the node may have been clean with clean children
    MarkDirty();
    (void)scene;
    // Handled after relinking because OnActiveChanged reads the new parent to work out the
    // subtree's state.
    bool nowActive = self->activeSelf() && (!newParent || newParent->gameObject()->activeInHierarchy());
    if (nowActive != wasActive) {
        if (World* w = World::Current()) w->OnActiveChanged(self, nowActive);
    }
}

void Transform::Translate(Vector3 d, Space space) {
    if (space == Space::Self) d = TransformDirection(d);
    SetPosition(position() + d);
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion turn = Quaternion::Euler(euler);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 p = position();
    // Swings the offset from the pivot: 180 degrees about Y around the origin takes (1, 0, 0) to
    // (-1, 0, 0).
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

} // namespace engine
