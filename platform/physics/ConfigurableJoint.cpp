/*
 * Setters here store a value and raise one of three flags (frames, limits, rebuild), plus
 * jointsDirty on the world the joint is registered with; apart from CurrentAngle, the Bullet
 * constraint is touched later. SyncJoints then walks the registered joints and drops, builds or
 * updates each constraint in place. In each constraint the connected body, or the world, is
 * Bullet's body A and the joint's own body is B. The relative rotation captured at the first build
 * is the zero of all angles and outlives rebuilds until the joint is re-enabled or its connected
 * body changes.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Stores v in field; whether that changed it.
template <class T> bool Assign(T& field, const T& v) {
    if (field == v) return false;
    field = v;
    return true;
}

// Columns X, Y, Z of the joint frame in the own object's local frame.
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.normalized();
    if (x == Vector3::zero()) x = Vector3::right();
    // Taking away the part of secondary that lies along x leaves a perpendicular y; next to
    // nothing is left when the two are parallel.
    Vector3 y = secondary - x * Vector3::Dot(secondary, x);
    if (y.magnitude() < 1e-3f) {
        // Parallel axes: any perpendicular will do; take the first world axis well away from x.
        for (Vector3 c : {Vector3::forward(), Vector3::right(), Vector3::up()}) {
            // A unit x can have only one component of 0.9 or more (0.81 + 0.81 exceeds 1), so one
            // of the first two candidates fits. With x = forward, forward is skipped and right
            // becomes y.
            if (std::fabs(Vector3::Dot(c, x)) < 0.9f) {
                y = c - x * Vector3::Dot(c, x);
                break;
            }
        }
    }
    y = y.normalized();
    Vector3 z = Vector3::Cross(x, y);
    // btMatrix3x3 takes its elements row by row, so listing x.x, y.x, z.x first puts the three
    // axes into columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
} // namespace

ConfigurableJoint::~ConfigurableJoint() {
    // The world's joint list holds raw pointers, so the joint must leave it before its memory
    // goes. After OnDisable or OnDestroy has done so, this call returns at once.
    detail::PhysicsAccess::UnregisterJoint(this);
}

Rigidbody* ConfigurableJoint::connectedBody() const {
    return connectedBody_.get();
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    // The second test tells "never had a body" from "had one that is gone". In the latter case the
    // handle already reads null, yet SetConnectedBody(nullptr) must still go through to tie the
    // joint to the world.
    if (body == connectedBody_.get() && (body != nullptr) == hadConnectedBody_) return;
    connectedBody_.Reset(body);
    hadConnectedBody_ = body != nullptr;
    // The old rest pose was relative to the previous body, so the next build captures a new one.
    hasRest_ = false;
    MarkRebuild();
}
void ConfigurableJoint::SetAxis(Vector3 a) {
    if (a.x == axis_.x && a.y == axis_.y && a.z == axis_.z) return;
    axis_ = a;
    MarkFrames();
}
void ConfigurableJoint::SetSecondaryAxis(Vector3 a) {
    if (a.x == secondaryAxis_.x && a.y == secondaryAxis_.y && a.z == secondaryAxis_.z) return;
    secondaryAxis_ = a;
    MarkFrames();
}
void ConfigurableJoint::SetAnchor(Vector3 p) {
    if (p.x == anchor_.x && p.y == anchor_.y && p.z == anchor_.z) return;
    anchor_ = p;
    MarkFrames();
}

Vector3 ConfigurableJoint::connectedAnchor() const {
    if (!autoConfigureConnectedAnchor_) return connectedAnchor_;
    Vector3 world = transform()->TransformPoint(anchor_);
    Rigidbody* c = connectedBody_.get();
    return c ? c->transform()->InverseTransformPoint(world) : world;
}
void ConfigurableJoint::SetConnectedAnchor(Vector3 p) {
    if (p.x == connectedAnchor_.x && p.y == connectedAnchor_.y && p.z == connectedAnchor_.z) return;
    connectedAnchor_ = p;
    MarkFrames();
}
void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool on) {
    if (on == autoConfigureConnectedAnchor_) return;
    // Turning it off keeps the point it had found.
    if (!on) connectedAnchor_ = connectedAnchor();
    // Switched only after connectedAnchor() has been read, because with the flag off that call
    // returns the stored point instead of the computed one.
    autoConfigureConnectedAnchor_ = on;
    MarkFrames();
}

void ConfigurableJoint::SetMotion(int dof, ConfigurableJointMotion m) {
    if (Assign(motion_[dof], m)) MarkLimits();
}
void ConfigurableJoint::SetLinearLimit(SoftJointLimit l) {
    if (Assign(linearLimit_, l)) MarkLimits();
}
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit l) {
    if (Assign(lowAngularXLimit_, l)) MarkLimits();
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit l) {
    if (Assign(highAngularXLimit_, l)) MarkLimits();
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit l) {
    if (Assign(angularYLimit_, l)) MarkLimits();
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit l) {
    if (Assign(angularZLimit_, l)) MarkLimits();
}
void ConfigurableJoint::SetTargetRotation(Quaternion q) {
    // Normalised before the comparison, so that it compares like with like: the stored target has
    // gone through the same step.
    q = q.normalized();
    if (q.x == targetRotation_.x && q.y == targetRotation_.y && q.z == targetRotation_.z &&
        q.w == targetRotation_.w)
        return;
    targetRotation_ = q;
    MarkLimits();
}
void ConfigurableJoint::SetAngularXDrive(JointDrive d) {
    if (Assign(angularXDrive_, d)) MarkLimits();
}
void ConfigurableJoint::SetAngularYZDrive(JointDrive d) {
    if (Assign(angularYZDrive_, d)) MarkLimits();
}
void ConfigurableJoint::SetEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    // Bullet is told about collision between the linked bodies only when the constraint is added,
    // so an update in place would not be enough.
    MarkRebuild();
}

float ConfigurableJoint::CurrentAngle(int axis) const {
    FARM_EXPECT_OR_RETURN(axis >= 0 && axis <= 2, 0.0f,
                          Str("CurrentAngle of axis ", axis, "; the axes are 0, 1, 2"));
    if (!constraint_) return 0.0f; // not built yet: no bodies, no angle
    // getAngle returns what was last computed, so the transforms are refreshed from the bodies'
    // present poses first. The minus sign turns Bullet's sense into the AngleAxis sense, matching
    // the flipped X limits in ApplyLimits.
    constraint_->calculateTransforms();
    return -constraint_->getAngle(axis) * Mathf::Rad2Deg;
}

// The flag records what to redo and jointsDirty asks the world for a sync. Without a world the
// flag alone is kept, and registering raises jointsDirty later.
void ConfigurableJoint::MarkFrames() {
    framesDirty_ = true;
    if (world_) world_->impl().jointsDirty = true;
}
void ConfigurableJoint::MarkLimits() {
    limitsDirty_ = true;
    if (world_) world_->impl().jointsDirty = true;
}
void ConfigurableJoint::MarkRebuild() {
    rebuild_ = true;
    if (world_) world_->impl().jointsDirty = true;
}

void ConfigurableJoint::OnEnable() {
    // Enabling counts as connecting anew: the pose the bodies have at the next build becomes angle
    // zero.
    hasRest_ = false;
    rebuild_ = true;
    detail::PhysicsAccess::RegisterJoint(this);
}
void ConfigurableJoint::OnDisable() {
    detail::PhysicsAccess::UnregisterJoint(this);
}
void ConfigurableJoint::OnDestroy() {
    detail::PhysicsAccess::UnregisterJoint(this);
}

namespace detail {

void PhysicsAccess::RegisterJoint(ConfigurableJoint* j) {
    // world_ doubles as the "registered" mark, which keeps a joint from entering the list twice.
    if (j->world_) return;
    PhysicsWorld* w = WorldToJoin("ConfigurableJoint");
    if (!w) return;
    j->world_ = w;
    w->impl().joints.push_back(j);
    w->impl().jointsDirty = true;
}

void PhysicsAccess::UnregisterJoint(ConfigurableJoint* j) {
    if (!j->world_) return;
    PhysicsImpl& impl = j->world_->impl();
    // The constraint goes first, while world_ still leads to the Bullet world that holds it.
    // Clearing world_ at the end makes repeated calls do nothing.
    DropConstraint(impl, j);
    impl.joints.erase(std::remove(impl.joints.begin(), impl.joints.end(), j), impl.joints.end());
    j->world_ = nullptr;
}

void PhysicsAccess::DropConstraint(PhysicsImpl& impl, ConfigurableJoint* j) {
    if (!j->constraint_) return;
    // The Bullet world keeps a plain pointer to the constraint, so it must be removed there before
    // it is deleted.
    impl.world.removeConstraint(j->constraint_);
    delete j->constraint_;
    j->constraint_ = nullptr;
    // Bodies asleep while the joint held them would otherwise stay hanging in place, so both ends
    // are woken.
    if (j->builtOwn_) j->builtOwn_->activate(true);
    if (j->builtConnected_) j->builtConnected_->activate(true);
    j->builtOwn_ = j->builtConnected_ = nullptr;
    j->rebuild_ = true;
    impl.jointsDirty = true;
}

void PhysicsAccess::DropConstraintsOf(PhysicsImpl& impl, btRigidBody* rb) {
    // Releases the constraints that have rb at either end, so that none keeps referring to it. The
    // joints stay registered, since DropConstraint leaves the list alone, and the next sync
    // rebuilds those that still qualify.
    for (ConfigurableJoint* j : impl.joints)
        if (j->constraint_ && (j->builtOwn_ == rb || j->builtConnected_ == rb)) DropConstraint(impl, j);
}

namespace {

// Bullet's springs push with whatever force closes the gap; a drive's maximumForce caps that. After
// Bullet has written its rows, the spring row of each capped angular axis gets its impulse bounds
// clamped to maximumForce x step. Rows come per angular axis in X, Y, Z order: two for a limited
// axis (its low and high stop), one for a locked one, then the motor's, then the spring's, so the
// spring row is the last of its axis (the same count getInfo1 makes).
class CappedDriveConstraint final : public btGeneric6DofSpring2Constraint {
public:
    using btGeneric6DofSpring2Constraint::btGeneric6DofSpring2Constraint;

    // maximumForce of the drive on angular axis i, newton-metres; a cap at or above the largest float
    // is no cap.
    void SetDriveCap(int axis, float maximumForce) {
        // The default maximumForce of 3.402823e38 lies above kNoCap and is stored as -1, uncapped.
        // A negative force becomes 0, which lets the drive apply no torque at all.
        cap_[axis] = maximumForce >= kNoCap ? -1.0f : std::max(0.0f, maximumForce);
    }

    void getInfo2(btConstraintInfo2* info) override {
        btGeneric6DofSpring2Constraint::getInfo2(info);
        // Counting starts at 0 because Bullet writes the angular rows ahead of the linear ones.
        int row = 0;
        for (int i = 0; i < 3; ++i) {
            const btRotationalLimitMotor2& m = m_angularLimits[i];
            // Bullet sets m_currentLimit to 4 for a range with two stops, 3 when low equals high
            // and 0 for a free axis.
            int rows = m.m_currentLimit == 4 ? 2 : (m.m_currentLimit != 0 ? 1 : 0);
            if (m.m_enableMotor) ++rows;
            if (m.m_enableSpring) ++rows;
            if (m.m_enableSpring && cap_[i] >= 0.0f) {
                // If X is limited with a spring, it has three rows and its spring is row 2. A
                // locked Y without one takes row 3, so the spring of a free Z is row 4. rowskip
                // turns the row into an array index.
                const int s = (row + rows - 1) * info->rowskip;
                // A stop row is unbounded on at least one side: never clamp one of those.
                if (std::isfinite(info->m_lowerLimit[s]) && std::isfinite(info->m_upperLimit[s])) {
                    // fps is one over the step length, so a cap of 600 at 60 steps per second
                    // allows an impulse of 10 per step.
                    const btScalar impulse = cap_[i] / info->fps;
                    info->m_lowerLimit[s] = std::max(info->m_lowerLimit[s], -impulse);
                    info->m_upperLimit[s] = std::min(info->m_upperLimit[s], impulse);
                }
            }
            // Axes without a cap must be counted too, or the rows of the following axes would be
            // looked up in the wrong place.
            row += rows;
        }
    }

private:
    static constexpr float kNoCap = 3.0e38f;
    float cap_[3] = {-1.0f, -1.0f, -1.0f}; // negative: uncapped
};

// The joint frame as seen from each end: a in the connected body's frame, or in the world without
// one, and b in the own body's frame. Both body frames have their origin at the centre of mass.
struct Frames {
    btTransform a, b;
};

Frames ComputeFrames(ConfigurableJoint* j, const Actor* own, const Actor* conn, const Quaternion& rest) {
    const Transform* ot = own->owner;
    btMatrix3x3 basis = JointBasis(j->axis(), j->secondaryAxis());
    Quaternion ownInv = Quaternion::Inverse(ot->rotation());
    Vector3 anchorWorld = ot->TransformPoint(j->anchor());
    Frames f;
    f.b.setBasis(basis);
    // Only position and rotation are undone, as Bullet's body frames carry no scale. Then com is
    // subtracted: an anchor 2 m along local z with the centre of mass at 0.5 m ends up at 1.5 m.
    f.b.setOrigin(ToBt(ownInv * (anchorWorld - ot->position()) - own->com));
    Vector3 connWorld =
        j->autoConfigureConnectedAnchor()
            ? anchorWorld
            : (conn ? conn->owner->TransformPoint(j->connectedAnchor()) : j->connectedAnchor());
    btMatrix3x3 restBasis(ToBt(rest));
    // In the rest pose the own rotation equals the connected rotation times rest, so this makes
    // both frames line up there and all three angles read zero.
    f.a.setBasis(restBasis * basis);
    if (conn) {
        Quaternion connInv = Quaternion::Inverse(conn->owner->rotation());
        f.a.setOrigin(ToBt(connInv * (connWorld - conn->owner->position()) - conn->com));
    } else {
        f.a.setOrigin(ToBt(connWorld));
    }
    return f;
}

void ApplyLimits(ConfigurableJoint* j, btGeneric6DofSpring2Constraint* c) {
    auto set = [c](int dof, ConfigurableJointMotion m, float lo, float hi) {
        switch (m) {
        case ConfigurableJointMotion::Locked:
            c->setLimit(dof, 0, 0);
            break;
        case ConfigurableJointMotion::Limited:
            c->setLimit(dof, lo, hi);
            break;
        case ConfigurableJointMotion::Free:
            // A lower limit above the upper one is Bullet's way of saying the axis is free.
            c->setLimit(dof, 1, -1);
            break;
        }
    };
    float l = std::fabs(j->linearLimit().limit);
    set(0, j->xMotion(), -l, l);
    set(1, j->yMotion(), -l, l);
    set(2, j->zMotion(), -l, l);
    float lo = Mathf::Clamp(j->lowAngularXLimit().limit, -180.0f, 180.0f) * Mathf::Deg2Rad;
    float hi = Mathf::Clamp(j->highAngularXLimit().limit, -180.0f, 180.0f) * Mathf::Deg2Rad;
    // Reversed limits are put in order, because low above high would free the axis. Low -20 and
    // high 45 reach Bullet as -45 ... 20, converted to radians.
    if (lo > hi) std::swap(lo, hi);
    // Bullet measures this axis against our sense (its angle is minus the AngleAxis angle).
    set(3, j->angularXMotion(), -hi, -lo);
    float y = Mathf::Clamp(std::fabs(j->angularYLimit().limit), 0.0f, 90.0f) * Mathf::Deg2Rad;
    set(4, j->angularYMotion(), -y, y);
    float z = Mathf::Clamp(std::fabs(j->angularZLimit().limit), 0.0f, 180.0f) * Mathf::Deg2Rad;
    set(5, j->angularZMotion(), -z, z);
    c->setBounce(3, j->lowAngularXLimit().bounciness);
    c->setBounce(4, j->angularYLimit().bounciness);
    c->setBounce(5, j->angularZLimit().bounciness);
    for (int i = 0; i < 3; ++i)
        c->setBounce(i, j->linearLimit().bounciness);

    btVector3 target(0, 0, 0);
    // The Euler angles come out in the sense Bullet itself measures, so the target needs no sign
    // change: 30 degrees of AngleAxis about X gives about -0.52 here.
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j->targetRotation())), target);
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = i == 0 ? j->angularXDrive() : j->angularYZDrive();
        // A damper alone is enough to switch the axis on; it then resists motion without pulling
        // towards the target.
        bool on = d.positionSpring > 0.0f || d.positionDamper > 0.0f;
        // The cast relies on SyncJoints building every constraint as a CappedDriveConstraint.
        static_cast<CappedDriveConstraint*>(c)->SetDriveCap(i, d.maximumForce);
        c->enableSpring(3 + i, on);
        if (!on) continue;
        // The last argument lets Bullet lower the stiffness, and likewise the damping below, when
        // the step is too long for it to stay stable.
        c->setStiffness(3 + i, d.positionSpring, true);
        c->setDamping(3 + i, d.positionDamper, true);
        c->setEquilibriumPoint(3 + i, target[i]);
    }
}
} // namespace

void PhysicsAccess::SyncJoints(PhysicsImpl& impl) {
    for (ConfigurableJoint* j : impl.joints) {
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Actor* oa = own ? ActorOf(own) : nullptr;
        Rigidbody* conn = j->connectedBody_.get();
        Actor* ca = conn ? ActorOf(conn) : nullptr;
        // A joint that was given a body needs that body in the world. Testing hadConnectedBody_
        // keeps a joint whose body was destroyed from turning into one tied to the world.
        bool want =
            j->isActiveAndEnabled() && oa && oa->inWorld && (!j->hadConnectedBody_ || (ca && ca->inWorld));
        if (want && ca == oa) want = false;
        // Two bodies that do not move on their own need no constraint (a mounted implement still
        // being blended in kinematically, say).
        if (want) want = !oa->kinematic || (ca && !ca->kinematic);
        if (!want) {
            DropConstraint(impl, j);
            continue;
        }
        btRigidBody* rbO = oa->rigid();
        btRigidBody* rbC = ca ? ca->rigid() : nullptr;
        if (j->constraint_ &&
            (j->rebuild_ || rbO != j->builtOwn_ || rbC != j->builtConnected_ ||
             oa->version != j->builtOwnVersion_ || (ca && ca->version != j->builtConnectedVersion_)))
            DropConstraint(impl, j);
        if (!j->constraint_) {
            // Captured once and kept across rebuilds. With the own body yawed 30 degrees and the
            // connected one 10, rest is 20; a rebuild after the joint has bent to 35 still
            // measures 15 from there.
            if (!j->hasRest_) {
                Quaternion connRot = ca ? ca->owner->rotation() : Quaternion::identity();
                j->restRelative_ = (Quaternion::Inverse(connRot) * oa->owner->rotation()).normalized();
                j->hasRest_ = true;
            }
            Frames f = ComputeFrames(j, oa, ca, j->restRelative_);
            btGeneric6DofSpring2Constraint* c;
            if (rbC)
                c = new CappedDriveConstraint(*rbC, *rbO, f.a, f.b, RO_XYZ);
            else {
                // The one-body constructor works out the world-side frame from the body's present
                // pose, so setFrames has to replace it with the one based on the rest pose and
                // anchor.
                c = new CappedDriveConstraint(*rbO, f.b, RO_XYZ);
                c->setFrames(f.a, f.b);
            }
            // Hitches carry tonnes: let the locked axes correct drift firmly.
            for (int i = 0; i < 6; ++i) {
                c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
                c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
            }
            ApplyLimits(j, c);
            // Bullet's second argument disables collisions between the linked bodies, hence the
            // negation.
            impl.world.addConstraint(c, !j->enableCollision_);
            j->constraint_ = c;
            j->builtOwn_ = rbO;
            j->builtConnected_ = rbC;
            j->builtOwnVersion_ = oa->version;
            j->builtConnectedVersion_ = ca ? ca->version : 0;
            // The new constraint already has current frames and limits, so all three flags are
            // settled together.
            j->rebuild_ = j->framesDirty_ = j->limitsDirty_ = false;
            rbO->activate(true);
            if (rbC) rbC->activate(true);
            continue;
        }
        // Both updates below work on the existing constraint and keep the rest pose. The unforced
        // activate() wakes sleeping dynamic bodies but leaves kinematic ones as they are.
        if (j->framesDirty_) {
            Frames f = ComputeFrames(j, oa, ca, j->restRelative_);
            j->constraint_->setFrames(f.a, f.b);
            j->framesDirty_ = false;
            rbO->activate();
            if (rbC) rbC->activate();
        }
        if (j->limitsDirty_) {
            ApplyLimits(j, j->constraint_);
            j->limitsDirty_ = false;
            rbO->activate();
            if (rbC) rbC->activate();
        }
    }
}

} // namespace detail
} // namespace engine
