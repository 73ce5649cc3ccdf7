#pragma once
// One wheel of a driven vehicle: the physics wheel plus the visible parts that follow it.
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelPhysics.h"

class Wheels {
public:
    engine::Handle<engine::WheelPhysics> wheelCollider; // the physics wheel
    engine::Handle<engine::Transform> driveNode;        // optional: steering pivot turned visually
    engine::Handle<engine::Transform> wheel;            // the visible wheel (spins about local X)
    bool isLeft = false;
    bool addTorque = false;                            // driven wheel
    float rotSpeed = 0.0f;                             // steering ratio (0 = does not steer)
    engine::Handle<engine::Transform> additionalWheel; // optional twin wheel
    engine::Handle<engine::Transform> steeringNode;    // optional steering linkage part
    float nodeMinRotY = 0.0f;
    float nodeMaxRotY = 0.0f;

    // A driven wheel starts held by its brake.
    void PrepareWheels();
    void UpdateWheel(float steerAngle, float torque, float brakeTorque, float steeringNodeAngle);
};
