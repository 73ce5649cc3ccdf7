// One wheel's update: steering (physics or visual pivot), torque and brake, twin wheel, linkage.
#include "game/vehicles/Wheels.h"

#include "platform/math/Quaternion.h"

using engine::Quaternion;

void Wheels::PrepareWheels() {
    if (addTorque && wheelCollider) wheelCollider->BrakeTorque = 1000.0f;
}

void Wheels::UpdateWheel(float steerAngle, float torque, float brakeTorque, float steeringNodeAngle) {
    if (driveNode) {
        if (rotSpeed != 0.0f) driveNode->SetLocalRotation(Quaternion::Euler(0, rotSpeed * steerAngle, 0));
        // The pivot does the steering, so the visible wheel keeps only its spin.
        if (wheel) {
            Quaternion q = wheel->localRotation();
            wheel->SetLocalRotation(Quaternion{q.x, 0, 0, q.w}.normalized());
        }
    } else if (wheelCollider) {
        wheelCollider->SteerAngle = rotSpeed * steerAngle;
    }

    if (wheelCollider) {
        if (addTorque) {
            wheelCollider->MotorTorque = torque;
            wheelCollider->BrakeTorque = brakeTorque;
        } else if (brakeTorque != 0.0f) {
            // An undriven wheel rolls freely even while the vehicle brakes on its driven wheels.
            wheelCollider->BrakeTorque = 1e-8f;
            wheelCollider->MotorTorque = 0.0f;
        } else {
            wheelCollider->BrakeTorque = 0.0f;
            wheelCollider->MotorTorque = torque > 0.0f ? 1.0f : -1.0f;
        }
    }

    if (additionalWheel && wheel) additionalWheel->SetLocalRotation(wheel->localRotation());

    if (steeringNode) {
        float angle = 0.0f;
        if (steeringNodeAngle > 0.0f)
            angle = nodeMaxRotY * steeringNodeAngle;
        else if (steeringNodeAngle < 0.0f)
            angle = nodeMinRotY * steeringNodeAngle;
        steeringNode->SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }
}
