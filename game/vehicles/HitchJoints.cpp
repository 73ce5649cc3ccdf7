/*
 * Configures a joint that the caller has already created. Both forms lock linear motion and differ
 * in how they turn. The drawbar swings about three axes, while the three-point form starts rigid
 * and leaves connected body and anchors to the caller.
 */
#include "game/vehicles/HitchJoints.h"

#include "platform/physics/ConfigurableJoint.h"

using engine::ConfigurableJointMotion;
using engine::SoftJointLimit;

namespace {

// Works on a copy of the joint's current limit, so its other settings survive and only the angle
// changes.
SoftJointLimit WithAngle(SoftJointLimit limit, float degrees) {
    limit.limit = degrees;
    return limit;
}

} // namespace

void ApplyDrawbarJoint(engine::ConfigurableJoint& joint, engine::Rigidbody* towing, engine::Vector3 anchor,
                       engine::Vector3 connectedAnchor) {
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularYMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularZMotion(ConfigurableJointMotion::Limited);
    // With the primary axis along local Y, angular X becomes the sideways swing: -177 to 177, 354
    // degrees in all.
    joint.SetAxis({0, 1, 0});
    joint.SetLowAngularXLimit(WithAngle(joint.lowAngularXLimit(), -177.0f));
    joint.SetHighAngularXLimit(WithAngle(joint.highAngularXLimit(), 177.0f));
    joint.SetAngularYLimit(WithAngle(joint.angularYLimit(), 60.0f));
    joint.SetAngularZLimit(WithAngle(joint.angularZLimit(), 40.0f));
    joint.SetConnectedBody(towing);
    joint.SetAnchor(anchor);
    // SmoothAttach reads the resulting connected anchor as its start and turns auto-configuration
    // off on its first step.
    joint.SetAutoConfigureConnectedAnchor(true);
    joint.SetConnectedAnchor(connectedAnchor);
}

void ApplyThreePointJoint(engine::ConfigurableJoint& joint, engine::Vector3 axis) {
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularZMotion(ConfigurableJointMotion::Locked);
    joint.SetAxis(axis);
    // Limited from 0 to 0 permits no turn yet, but widening these two limits is enough to free
    // rotation about axis.
    joint.SetLowAngularXLimit(WithAngle(joint.lowAngularXLimit(), 0.0f));
    joint.SetHighAngularXLimit(WithAngle(joint.highAngularXLimit(), 0.0f));
    joint.SetAngularYLimit(WithAngle(joint.angularYLimit(), 0.0f));
    joint.SetAngularZLimit(WithAngle(joint.angularZLimit(), 0.0f));
    joint.SetAutoConfigureConnectedAnchor(false);
}
