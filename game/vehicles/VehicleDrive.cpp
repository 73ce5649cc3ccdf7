/*
 * Turns the throttle and steering inputs into torque, brake and steering angle for the wheels, and
 * limits the speed of the main body. The motor's numbers and the torque divider are loaded first,
 * since the later steps scale by them. In each frame the measured direction of travel is compared
 * with the throttle to decide on braking, and that decision, kept in isBrake, pauses the torque
 * ramp in the next frame. Steer then hands the resulting torque and brake to the wheels in the
 * physics step.
 */
#include "game/vehicles/VehicleDrive.h"

#include "game/configurations/MotorConfigurations.h"
#include "game/vehicles/SteeringLock.h"
#include "game/vehicles/TractorController.h"
#include "game/vehicles/VehiclePresentation.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

VehicleDrive::VehicleDrive(TractorController& tc) : VehicleDrive(tc, Settings{}) {}
VehicleDrive::VehicleDrive(TractorController& tc, Settings settings) : tc(tc), settings_(settings) {}

void VehicleDrive::StartUp() {
    // brakeTorque is zero until UpdateMotorData has found a motor, so the motor has to be loaded
    // before this for the drive to start with its brake on.
    currentBrakeTorque = brakeTorque;
    for (const auto& rb : tc.rigidbodies) {
        if (!rb) continue;
        rb->SetSolverIterations(settings_.solverIterations);
        rb->SetSolverVelocityIterations(settings_.solverIterations);
    }
    for (Wheels& w : tc.wheels)
        w.PrepareWheels();
}

void VehicleDrive::UpdateMotorData() {
    MotorConfigurations* motor = tc.GetComponent<MotorConfigurations>();
    if (!motor) return;
    auto [h, accel, maxMag, minMag, brake] = motor->GetEngineValues();
    hp = h;
    accelerateSpeed = accel;
    tc.maxMagnitude = maxMag;
    minMagnitude = minMag;
    brakeTorque = brake;
    // With the default factors, 100 hp gives caps of 20000 forward and -15000 in reverse. The
    // reverse cap has to be negative, because CalculateTorque uses it as the lower bound of its
    // clamp.
    maxTorque = static_cast<float>(hp * settings_.torquePerHp);
    minTorque = static_cast<float>(hp * settings_.reverseTorquePerHp);
    // tc.maxMagnitude is shared and may change later. This copy keeps the motor's own value for
    // Steer's lock and for VehicleHitch::Attach, which restores it when a trailer is released.
    saveMaxMagnitude = tc.maxMagnitude;
}

void VehicleDrive::CalculateTorqueDivider() {
    // Despite its name, is4WD is a divisor: a torque of 1000 reaches each wheel as 500, 250 or 125
    // for a divisor of 2, 4 or 8.
    switch (tc.SteeringType) {
    case ::SteeringType::Tricycle:
        is4WD = 2;
        break;
    case ::SteeringType::Articulated:
        is4WD = 4;
        break;
    case ::SteeringType::TwoWheelDrive:
        is4WD = 2;
        break;
    case ::SteeringType::FourWheelDrive:
        is4WD = 4;
        break;
    case ::SteeringType::Crawler:
        is4WD = 8;
        break;
    }
}

void VehicleDrive::MeasureSpeed() {
    engine::Rigidbody* body = tc.MainBody();
    if (!body) return;
    Vector3 v = body->velocity();
    tractorDirection = tc.transform()->InverseTransformDirection(v).z;
    // Uses the full speed, sideways motion included, and drops the fraction: 3 m/s times 5.1 is
    // 15.3 and shows as 15.
    tc.kph = std::trunc(v.magnitude() * settings_.speedDisplayFactor);
}

void VehicleDrive::CalculateTorque() {
    float dt = Time::deltaTime();
    if (verticalInput == 0.0f) {
        currentTorque = 0.0f;
    } else if (isBrake) {
        // While braking the ramp stands still and ManageBrake alone changes the torque. Only a
        // small remainder is cleared here.
        if (std::fabs(currentTorque) < settings_.torqueDeadband) currentTorque = 0.0f;
    } else {
        currentTorque += verticalInput * dt * accelerateSpeed;
    }
    float scale = std::fabs(verticalInput);
    // The caps follow the throttle, so easing it from 1 to 0.5 cuts the torque to half the cap at
    // once instead of ramping it down.
    currentTorque = Mathf::Clamp(currentTorque, minTorque * scale, maxTorque * scale);
}

void VehicleDrive::ManageBrake() {
    float dt = Time::deltaTime();
    const float speed = settings_.brakeSpeed;
    const float share = settings_.brakeTorqueShare;
    // Braking needs a throttle against the direction of travel, a speed above the threshold, and a
    // torque that has not yet built up past the given share in the new direction.
    bool braking =
        (verticalInput < 0.0f && tractorDirection > speed && currentTorque >= -share * maxTorque) ||
        (verticalInput > 0.0f && tractorDirection < -speed && currentTorque <= share * maxTorque);
    if (braking) {
        isBrake = true;
        currentBrakeTorque = brakeTorque;
        // Torque that still drives the old way is drawn down by brakeTorque per second: 1000 with
        // a brakeTorque of 5000 falls to 900 in 0.02 s.
        if (currentTorque > 0.0f && verticalInput < 0.0f)
            currentTorque -= dt * brakeTorque;
        else if (verticalInput > 0.0f && currentTorque < 0.0f)
            currentTorque += dt * brakeTorque;
        else if (std::fabs(currentTorque) <= settings_.torqueDeadband)
            currentTorque = 0.0f;
    } else {
        isBrake = false;
        // A pressed throttle frees the wheels. With it released, a steering input of 0.05 holds
        // the full brake, while 0.3 leaves a brake torque of only 1.
        if (verticalInput != 0.0f)
            currentBrakeTorque = 0.0f;
        else
            currentBrakeTorque =
                std::fabs(horizontalInput) < settings_.parkingSteerDeadband ? brakeTorque : 1.0f;
    }
    SetEmission(tc.brakeLights, isBrake ? settings_.brakeLampOn : settings_.brakeLampOff);
}

void VehicleDrive::SmoothInput() {
    // Each frame closes a share of the gap equal to its length in seconds, so about 63 % is closed
    // after one second. The clamp prevents overshoot on a frame longer than that.
    float t = Mathf::Clamp01(Time::deltaTime());
    verticalInputMagnitude += (verticalInput - verticalInputMagnitude) * t;
}

void VehicleDrive::CapSpeed() {
    engine::Rigidbody* body = tc.MainBody();
    if (!body) return;
    if (tractorDirection != 0.0f) {
        CapMainBodySpeed((tractorDirection > 0.0f ? tc.maxMagnitude : minMagnitude) * verticalInputMagnitude);
    }
    float forwardLimit = tc.maxMagnitude * verticalInputMagnitude;
    float speed = body->velocity().magnitude();
    // Comparing squares lets a negative limit, from a reverse throttle, count by its size.
    currentMagnitude = speed * speed > forwardLimit * forwardLimit ? std::fabs(forwardLimit) : speed;
}

void VehicleDrive::Steer() {
    // The steering lock shrinks linearly with speed, to 75 % at the motor's top speed. A motor without
    // a top speed would divide by zero: it keeps the full lock.
    float lockFactor = 1.0f;
    // kph already contains speedDisplayFactor, so the factor cancels out. At a top speed of 10 m/s
    // kph is 51, and 51 / (4 x 5.1 x 10) is 0.25, which leaves 0.75 of the lock.
    if (saveMaxMagnitude != 0.0f)
        lockFactor = 1.0f - tc.kph / (settings_.lockShrink * settings_.speedDisplayFactor * saveMaxMagnitude);
    // And never more than the vehicle can take at its speed without rolling over.
    const engine::Rigidbody* body = tc.MainBody();
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    const float lock =
        std::min(tc.maxSteeringAngle * lockFactor,
                 SteeringLock::Limit(tc.maxSteeringAngle, speed,
                                     SteeringLock::EffectiveWheelbase(tc.wheels, *tc.transform())));
    float steerAngle = horizontalInput * lock;
    // A divider of zero means that no layout has been set yet, and the torque then passes
    // undivided.
    float torque = is4WD != 0 ? currentTorque / static_cast<float>(is4WD) : currentTorque;
    for (Wheels& w : tc.wheels)
        w.UpdateWheel(steerAngle, torque, currentBrakeTorque, -horizontalInput);

    if (tc.SteeringType == ::SteeringType::Articulated && tc.articulatedJoint) {
        // Only the y angle is replaced, so the joint keeps its other two target angles. Half
        // steering at a 40 degree lock gives -20.
        Vector3 e = tc.articulatedJoint->targetRotation().eulerAngles();
        e.x = Mathf::Repeat(e.x, 360.0f);
        e.z = Mathf::Repeat(e.z, 360.0f);
        e.y = -horizontalInput * tc.maxSteeringAngle;
        tc.articulatedJoint->SetTargetRotation(Quaternion::Euler(e));
    }
}

void VehicleDrive::ResetWheelTorque() {
    for (Wheels& w : tc.wheels)
        w.UpdateWheel(horizontalInput * tc.maxSteeringAngle, currentTorque, brakeTorque, -horizontalInput);
}

void VehicleDrive::Park() {
    // Has to come before the inputs are cleared, as it steers by horizontalInput. The loop below
    // then straightens the wheels.
    ResetWheelTorque();
    horizontalInput = 0.0f;
    verticalInput = 0.0f;
    for (Wheels& w : tc.wheels)
        w.UpdateWheel(0.0f, settings_.parkedMotorTorque, brakeTorque, 0.0f);
}

void VehicleDrive::SlowToParkedSpeed() {
    CapMainBodySpeed(settings_.parkedSpeed);
}

void VehicleDrive::CapMainBodySpeed(float limit) {
    engine::Rigidbody* body = tc.MainBody();
    if (!body) return;
    Vector3 v = body->velocity();
    float sq = v.sqrMagnitude();
    // Scales the vector without changing its line: 8 m/s at a limit of 5 is multiplied by 0.625. A
    // body at rest never gets here, so there is no division by zero.
    if (sq > limit * limit) body->SetVelocity(v * (limit / std::sqrt(sq)));
}
