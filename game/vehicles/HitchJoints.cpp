/*
 * Configures a joint that already exists as one of two couplings: a drawbar that swings within
 * stops, or a rigid three-point mount. For the drawbar, FoldOf measures how far the trailer is
 * turned from the tower, and DrawbarSwingWindow turns that into stops relative to the current
 * pose. The result therefore depends on where both bodies stand at the moment of the call. The
 * three-point setup uses no pose and leaves connecting the body to its caller.
 */
#include "game/vehicles/HitchJoints.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

using engine::ConfigurableJointMotion;
using engine::SoftJointLimit;

namespace {

SoftJointLimit WithAngle(SoftJointLimit limit, float degrees) {
    limit.limit = degrees;
    return limit;
}

// How far `own` is turned about the up axis from `tower`'s heading, degrees, positive to the right.
float FoldOf(const engine::Transform& own, const engine::Transform* tower) {
    // Taking the rotation in the tower's frame cancels a heading or slope both share: headings of
    // 30 and 50 degrees on flat ground give a fold of 20. Without a tower the world axes stand in.
    const engine::Quaternion relative =
        (tower ? engine::Quaternion::Inverse(tower->rotation()) : engine::Quaternion::identity()) *
        own.rotation();
    const engine::Vector3 ahead = relative * engine::Vector3(0, 0, 1);
    // A forward axis pointing straight up or down has no heading, and atan2 would turn rounding
    // noise into an arbitrary angle.
    if (std::abs(ahead.x) < 1e-6f && std::abs(ahead.z) < 1e-6f) return 0.0f;
    return std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg;
}

} // namespace

// Subtracting the rest fold shifts the stops into the joint's own angles. With limit 80, a rest
// fold of 20 gives -100 to 60, which is again 80 either side of straight; a rest fold of 100 gives
// -180 to 0.
SwingWindow DrawbarSwingWindow(float restFold, float limit) {
    const float fold = engine::Mathf::WrapAngle180(restFold);
    // Never past the joint's own range, and never shutting out the pose it starts in.
    return {std::clamp(std::min(-limit - fold, 0.0f), -180.0f, 0.0f),
            std::clamp(std::max(limit - fold, 0.0f), 0.0f, 180.0f)};
}

void ApplyDrawbarJoint(engine::ConfigurableJoint& joint, engine::Rigidbody* towing, engine::Vector3 anchor,
                       engine::Vector3 connectedAnchor) {
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularYMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularZMotion(ConfigurableJointMotion::Limited);
    joint.SetAxis({0, 1, 0});
    const SwingWindow swing =
        DrawbarSwingWindow(FoldOf(*joint.transform(), towing ? towing->transform() : nullptr));
    // Only the X axis takes separate low and high stops, which a crooked start needs; Y and Z get
    // one value for both directions.
    joint.SetLowAngularXLimit(WithAngle(joint.lowAngularXLimit(), swing.low));
    joint.SetHighAngularXLimit(WithAngle(joint.highAngularXLimit(), swing.high));
    joint.SetAngularYLimit(WithAngle(joint.angularYLimit(), 60.0f));
    joint.SetAngularZLimit(WithAngle(joint.angularZLimit(), 40.0f));
    joint.SetEnableCollision(true);
    // The window fits only if neither body has turned since the fold was read above.
    joint.SetConnectedBody(towing);
    joint.SetAnchor(anchor);
    joint.SetAutoConfigureConnectedAnchor(true);
    joint.SetConnectedAnchor(connectedAnchor);
}

void ApplyThreePointJoint(engine::ConfigurableJoint& joint, engine::Vector3 axis) {
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    // Limited with both stops at zero, so this axis holds its angle as the locked ones do.
    joint.SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularZMotion(ConfigurableJointMotion::Locked);
    joint.SetAxis(axis);
    joint.SetLowAngularXLimit(WithAngle(joint.lowAngularXLimit(), 0.0f));
    joint.SetHighAngularXLimit(WithAngle(joint.highAngularXLimit(), 0.0f));
    joint.SetAngularYLimit(WithAngle(joint.angularYLimit(), 0.0f));
    joint.SetAngularZLimit(WithAngle(joint.angularZLimit(), 0.0f));
    joint.SetAutoConfigureConnectedAnchor(false);
}
