// Drive model of a driven vehicle: torque ramp and caps, braking, speed cap, wheel updates.
#include "game/vehicles/TractorController.h"

#include "game/configurations/MotorConfigurations.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/SteeringLock.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

namespace {

// Metres per second to the displayed speed, the same factor the store uses for top speeds.
constexpr float kSpeedDisplayFactor = 5.1f;

} // namespace

engine::Rigidbody* TractorController::MainBody() const {
    return rigidbodies.empty() ? nullptr : rigidbodies[0].get();
}

void TractorController::CapMainBodySpeed(float limit) {
    engine::Rigidbody* body = MainBody();
    if (!body) return;
    Vector3 v = body->velocity();
    float sq = v.sqrMagnitude();
    if (sq > limit * limit) body->SetVelocity(v * (limit / std::sqrt(sq)));
}

void TractorController::SetEmission(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, Color c) {
    for (const auto& r : renderers)
        if (r)
            if (engine::Material* m = r->material()) m->SetColor("_Emission", c);
}

void TractorController::UpdateMotorData() {
    MotorConfigurations* motor = GetComponent<MotorConfigurations>();
    if (!motor) return;
    auto [h, accel, maxMag, minMag, brake] = motor->GetEngineValues();
    hp = h;
    accelerateSpeed = accel;
    maxMagnitude = maxMag;
    minMagnitude = minMag;
    brakeTorque = brake;
    maxTorque = static_cast<float>(hp * 200);
    minTorque = static_cast<float>(hp * -150);
    saveMaxMagnitude = maxMagnitude;
}

void TractorController::CalculateTorqueDivider() {
    switch (SteeringType) {
    case ::SteeringType::Tricycle: is4WD = 2; break;
    case ::SteeringType::Articulated: is4WD = 4; break;
    case ::SteeringType::TwoWheelDrive: is4WD = 2; break;
    case ::SteeringType::FourWheelDrive: is4WD = 4; break;
    case ::SteeringType::Crawler: is4WD = 8; break;
    }
}

void TractorController::CalculateTorque() {
    float dt = Time::deltaTime();
    if (verticalInput == 0.0f) {
        currentTorque = 0.0f;
    } else if (isBrake) {
        if (std::fabs(currentTorque) < 10.0f) currentTorque = 0.0f;
    } else {
        currentTorque += verticalInput * dt * accelerateSpeed;
    }
    float scale = std::fabs(verticalInput);
    currentTorque = Mathf::Clamp(currentTorque, minTorque * scale, maxTorque * scale);
}

void TractorController::ManageBrake() {
    float dt = Time::deltaTime();
    bool braking = (verticalInput < 0.0f && tractorDirection > 0.08f && currentTorque >= -0.75f * maxTorque) ||
                   (verticalInput > 0.0f && tractorDirection < -0.08f && currentTorque <= 0.75f * maxTorque);
    if (braking) {
        isBrake = true;
        currentBrakeTorque = brakeTorque;
        if (currentTorque > 0.0f && verticalInput < 0.0f)
            currentTorque -= dt * brakeTorque;
        else if (verticalInput > 0.0f && currentTorque < 0.0f)
            currentTorque += dt * brakeTorque;
        else if (std::fabs(currentTorque) <= 10.0f)
            currentTorque = 0.0f;
    } else {
        isBrake = false;
        if (verticalInput != 0.0f)
            currentBrakeTorque = 0.0f;
        else
            currentBrakeTorque = std::fabs(horizontalInput) < 0.1f ? brakeTorque : 1.0f;
    }
    SetEmission(brakeLights, isBrake ? Color(200, 0, 0, 1) : Color(0, 0, 0, 1));
}

void TractorController::ResetWheelTorque() {
    for (Wheels& w : wheels) w.UpdateWheel(horizontalInput * maxSteeringAngle, currentTorque, brakeTorque, -horizontalInput);
}

void TractorController::Update() {
    if (!isEntered) return;
    engine::Rigidbody* body = MainBody();
    if (body) {
        Vector3 v = body->velocity();
        tractorDirection = transform()->InverseTransformDirection(v).z;
        kph = std::trunc(v.magnitude() * kSpeedDisplayFactor);
    }
    CalculateTorque();
    ManageBrake();
    SoundUpdate();
    if (updateJoints) UpdateJoints();
    for (AnimationNodes& n : motorAnimationNodes) n.UpdatePart();

    float t = Mathf::Clamp01(Time::deltaTime());
    verticalInputMagnitude += (verticalInput - verticalInputMagnitude) * t;

    if (!body) return;
    if (tractorDirection != 0.0f) {
        CapMainBodySpeed((tractorDirection > 0.0f ? maxMagnitude : minMagnitude) * verticalInputMagnitude);
    }
    float forwardLimit = maxMagnitude * verticalInputMagnitude;
    float speed = body->velocity().magnitude();
    currentMagnitude = speed * speed > forwardLimit * forwardLimit ? std::fabs(forwardLimit) : speed;
}

void TractorController::FixedUpdate() {
    if (!isEntered) return;
    ControlCameras();
    // The steering lock shrinks linearly with speed, to 75 % at the motor's top speed. A motor without
    // a top speed would divide by zero: it keeps the full lock.
    float lockFactor = 1.0f;
    if (saveMaxMagnitude != 0.0f) lockFactor = 1.0f - kph / (4.0f * kSpeedDisplayFactor * saveMaxMagnitude);
    // And never more than the vehicle can take at its speed without rolling over.
    const engine::Rigidbody* body = MainBody();
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    const float lock = std::min(
        maxSteeringAngle * lockFactor,
        SteeringLock::Limit(maxSteeringAngle, speed, SteeringLock::EffectiveWheelbase(wheels, *transform())));
    float steerAngle = horizontalInput * lock;
    float torque = is4WD != 0 ? currentTorque / static_cast<float>(is4WD) : currentTorque;
    for (Wheels& w : wheels) w.UpdateWheel(steerAngle, torque, currentBrakeTorque, -horizontalInput);

    if (SteeringType == ::SteeringType::Articulated && articulatedJoint) {
        Vector3 e = articulatedJoint->targetRotation().eulerAngles();
        e.x = Mathf::Repeat(e.x, 360.0f);
        e.z = Mathf::Repeat(e.z, 360.0f);
        e.y = -horizontalInput * maxSteeringAngle;
        articulatedJoint->SetTargetRotation(Quaternion::Euler(e));
    }
}
