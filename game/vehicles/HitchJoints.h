#pragma once
// The drawbar coupling, the same at a vehicle's low hitch and at a rear hitch of a trailer: the pin
// holds the positions together, the trailer swings about the pin (the joint's X axis is world up with
// axis (0, 1, 0)) almost all the way round, and may pitch and roll within limits over rough ground.
#include "platform/math/Vector3.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
} // namespace engine

// Locks the three linear axes, limits the three angular ones (swing -177 ... 177, pitch 60, roll 40)
// about axis (0, 1, 0), and connects `towing` at once. Auto-configuration of the connected anchor is
// on, so the joint first holds the bodies where they stand (the stored `connectedAnchor` waits unused);
// the attach blend then turns it off and moves the connected anchor onto the towing hitch.
// Only the limit angles change: bounciness and contact distance stay as the joint has them.
void ApplyDrawbarJoint(engine::ConfigurableJoint& joint, engine::Rigidbody* towing, engine::Vector3 anchor,
                       engine::Vector3 connectedAnchor);

// The three-point coupling: rigid in position and in every turn. The connected body and the anchors
// follow only once the implement has been moved onto the hitch, so auto-configuration is left off.
void ApplyThreePointJoint(engine::ConfigurableJoint& joint, engine::Vector3 axis);
