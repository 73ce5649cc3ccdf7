#pragma once
// A joint on a body's object (it needs a Rigidbody on the same object) that ties it to another body
// (connectedBody) or, with none, to the world.
//
// Joint frame: X along axis, Y along secondaryAxis (made perpendicular; when the two are parallel the
// first of local forward, right, up that is well away from the axis is used, so axis (0, 1, 0) with the
// default secondary axis gives Y forward and Z right), Z = X x Y, all in the own object's local frame. Each
// of the three linear and three angular degrees of freedom is Locked, Limited or Free. Angles are measured
// from the relative pose the two bodies had when the joint was connected (enabled, or connectedBody changed),
// as Euler angles about X, then Y, then Z of the joint frame; positive angles follow
// Quaternion::AngleAxis about the joint axes (the own body turning relative to the connected one).
// Angular X has separate low/high limits (-180 ... 180); Y and Z are symmetric (0 ... 90 for Y, because
// the middle Euler axis cannot pass 90).
//
// Anchors: anchor is in the own object's local frame, connectedAnchor in the connected body's local
// frame (world space with no connected body). With autoConfigureConnectedAnchor on, the connected
// anchor is wherever the anchor currently is (reading connectedAnchor() gives that point, and turning
// the option off keeps it), so the joint holds the bodies as they are.
//
// Changing anchors, limits or the target every frame is cheap: the constraint's frames and limits are
// updated in place. Changing the connected body, the own body's mass or kinematic state or its
// colliders rebuilds the constraint (keeping the captured rest pose unless the connected body changed).
// A joint whose connected body is destroyed holds nothing until a new connected body is given.
//
// Angular drive: targetRotation (in the joint frame, relative to the rest pose) is reached by springs
// on the angular axes: angularXDrive drives X, angularYZDrive drives Y and Z. A drive with a spring
// of 0 is off; a drive's maximumForce caps its torque.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>

class btGeneric6DofSpring2Constraint;
class btRigidBody;

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct PhysicsAccess;
}

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

// limit in degrees for angular limits, metres for the linear limit; bounciness 0 ... 1;
// contactDistance is kept for content but Bullet's limits need no soft zone.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
    bool operator==(const SoftJointLimit&) const = default;
};

// Spring (newton-metres per radian) and damper (newton-metre-seconds per radian); maximumForce caps the
// torque (newton-metres) the drive may apply, so a drive holding a heavy load gives way instead of
// pushing through it with whatever torque the spring asks for. The default is no cap.
struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 3.402823e38f;
    bool operator==(const JointDrive&) const = default;
};

class ConfigurableJoint : public Component {
public:
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);

    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 axis);
    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(Vector3 axis);

    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 localPoint);
    Vector3 connectedAnchor() const;
    void SetConnectedAnchor(Vector3 point);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    // Distance (metres) the anchor may move from the connected anchor on Limited linear axes.
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void SetLinearLimit(SoftJointLimit l);
    SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(SoftJointLimit l);
    SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(SoftJointLimit l);
    SoftJointLimit angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(SoftJointLimit l);
    SoftJointLimit angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(SoftJointLimit l);

    Quaternion targetRotation() const { return targetRotation_; }
    void SetTargetRotation(Quaternion q);
    JointDrive angularXDrive() const { return angularXDrive_; }
    void SetAngularXDrive(JointDrive d);
    JointDrive angularYZDrive() const { return angularYZDrive_; }
    void SetAngularYZDrive(JointDrive d);

    // Whether the two jointed bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // The current angle (degrees) about joint axis 0 = X, 1 = Y, 2 = Z, as the solver measures it; 0
    // while the joint holds nothing.
    float CurrentAngle(int axis) const;
    // Whether a Bullet constraint is in place right now.
    bool isConnected() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::PhysicsAccess;
    void SetMotion(int dof, ConfigurableJointMotion m);
    void MarkFrames();
    void MarkLimits();
    void MarkRebuild();

    Handle<Rigidbody> connectedBody_;
    bool hadConnectedBody_ = false;
    Vector3 axis_{1, 0, 0};
    Vector3 secondaryAxis_{0, 1, 0};
    Vector3 anchor_{0, 0, 0};
    Vector3 connectedAnchor_{0, 0, 0};
    bool autoConfigureConnectedAnchor_ = true;
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_{};
    SoftJointLimit lowAngularXLimit_{};
    SoftJointLimit highAngularXLimit_{};
    SoftJointLimit angularYLimit_{};
    SoftJointLimit angularZLimit_{};
    Quaternion targetRotation_{};
    JointDrive angularXDrive_{};
    JointDrive angularYZDrive_{};
    bool enableCollision_ = false;

    PhysicsWorld* world_ = nullptr;
    btGeneric6DofSpring2Constraint* constraint_ = nullptr;
    btRigidBody* builtOwn_ = nullptr; // the bodies the constraint was built with
    btRigidBody* builtConnected_ = nullptr;
    uint32_t builtOwnVersion_ = 0, builtConnectedVersion_ = 0;
    Quaternion restRelative_{}; // connected^-1 * own at connection time
    bool hasRest_ = false;
    bool rebuild_ = true, framesDirty_ = true, limitsDirty_ = true;
};

} // namespace engine
