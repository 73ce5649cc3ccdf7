#pragma once
// The drawbar coupling, the same at a vehicle's low hitch and at a rear hitch of a trailer: the pin
// holds the positions together, the trailer swings about the pin (the joint's X axis is world up with
// axis (0, 1, 0)) and may pitch and roll within limits over rough ground.
//
// The swing stops where a real drawbar does, a little short of square to the tower: folded further,
// reversing with the wheel turned would fold the trailer's body into the tower's rear wheel (or into
// the trailer ahead). The joint measures its angles from the pose the two bodies have when it
// connects, so the stops are set from the trailer's heading relative to the tower at that moment and
// come out at the same fold either side of straight, however crooked the trailer stood. The two
// bodies also collide with each other, so a tower whose wheels stand wider than the fold allows
// stops the trailer's body at its tyres instead of letting it through.
#include "platform/math/Vector3.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
} // namespace engine

// Degrees either side of straight that a drawbar lets a trailer fold.
inline constexpr float kDrawbarFoldLimit = 80.0f;

// Locks the three linear axes, limits the three angular ones (swing kDrawbarFoldLimit either side of
// straight, pitch 60, roll 40) about axis (0, 1, 0), lets the two bodies collide, and connects
// `towing` at once. Auto-configuration of the connected anchor is on, so the joint first holds the
// bodies where they stand (the stored `connectedAnchor` waits unused); the attach blend then turns it
// off and moves the connected anchor onto the towing hitch.
// Only the limit angles change: bounciness and contact distance stay as the joint has them.
void ApplyDrawbarJoint(engine::ConfigurableJoint& joint, engine::Rigidbody* towing, engine::Vector3 anchor,
                       engine::Vector3 connectedAnchor);

// The swing window (low, high, degrees, as the joint measures from its rest pose) for a trailer that
// stands `restFold` degrees (positive: turned to the right of the tower) when the joint connects, so
// that the fold stays within `limit` of straight. A trailer already folded past the limit keeps its
// pose inside the window and can only straighten from it.
struct SwingWindow {
    float low, high;
};
SwingWindow DrawbarSwingWindow(float restFold, float limit = kDrawbarFoldLimit);

// The three-point coupling: rigid in position and in every turn. The connected body and the anchors
// follow only once the implement has been moved onto the hitch, so auto-configuration is left off.
void ApplyThreePointJoint(engine::ConfigurableJoint& joint, engine::Vector3 axis);
