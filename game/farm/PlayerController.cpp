/*
 * Moves the walking character through its rigid body and keeps contacts from throwing it about.
 * Each physics step tests for ground, trims speed that contacts added since the last step, pushes,
 * caps the speed and records the velocity the controller itself accounts for. LimitShove measures
 * the next step against that record, and Jump writes it too. Start has to supply the body first;
 * without one a step ends after the ground test and the movement vector.
 */
#include "game/farm/PlayerController.h"

#include "game/frontend/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <algorithm>

void PlayerController::Awake() {
    engine::Transform* cameraNode = _camera.get();
    engine::Camera* camera = cameraNode ? cameraNode->gameObject()->GetComponent<engine::Camera>() : nullptr;
    if (camera) camera->farClipPlane = GameSettings::FarClipDistance();
}

void PlayerController::Start() {
    rb.Reset(GetComponent<engine::Rigidbody>());
}

void PlayerController::FixedUpdate() {
    engine::Transform* rayOrigin = rayCastTransform.get();
    // Without a ray origin the character counts as airborne, so Jump does nothing.
    isGrounded = rayOrigin &&
                 engine::Physics::Raycast(rayOrigin->position(), engine::Vector3::down(), kGroundRayLength);

    engine::Transform* self = transform();
    moveVelocity = self->forward() * (speed * verticalInput) + self->right() * (horizontalInput * speed);

    engine::Rigidbody* body = rb.get();
    if (!body) return;
    // Has to run before this step's push and record: ownVelocity_ still holds what the previous
    // step expected, and the body holds what contacts made of it.
    LimitShove(body);
    // Normalised: any deflection past the joystick's dead zone pushes with the same force.
    const engine::Vector3 push = moveVelocity.normalized() * kPushForce;
    body->AddForce(push);
    engine::Vector3 v = body->velocity();
    // The cap takes the whole vector, so a fast fall also shrinks the sideways part: (0, -12, 5)
    // has length 13 and becomes about (0, -9.2, 3.8).
    if (v.sqrMagnitude() > kMaxSpeed * kMaxSpeed) {
        v = v.normalized() * kMaxSpeed;
        body->SetVelocity(v);
    }
    // What this step's own push can add on top; anything faster came from contacts.
    const float mass = body->mass() > 0 ? body->mass() : 1.0f;
    // Force times step over mass: with mass 1 and a 0.02 s step the push of 10 adds 0.2.
    ownVelocity_ = v + push * (engine::Time::fixedDeltaTime() / mass);
    hasOwnVelocity_ = true;
}

void PlayerController::LimitShove(engine::Rigidbody* body) {
    if (!hasOwnVelocity_) return;
    engine::Vector3 v = body->velocity();
    bool limited = false;
    // Sideways: no faster than the character was going by itself, or a shove.
    const engine::Vector3 own{ownVelocity_.x, 0, ownVelocity_.z};
    engine::Vector3 flat{v.x, 0, v.z};
    // Standing still, a shove to 9 is cut to 4; walking at 6, anything up to 6 passes. The
    // direction of the shove is kept.
    const float allowed = std::max(own.magnitude(), kMaxShoveSpeed);
    if (flat.sqrMagnitude() > allowed * allowed) {
        flat = flat.normalized() * allowed;
        v.x = flat.x;
        v.z = flat.z;
        limited = true;
    }
    // Upwards: landing and standing take away falling speed, but nothing may throw the character up.
    const float up = std::max(ownVelocity_.y, kMaxShoveSpeed);
    if (v.y > up) {
        v.y = up;
        limited = true;
    }
    if (limited) body->SetVelocity(v);
}

void PlayerController::RotateCam(const engine::Touch& touch) {
    const float dt = engine::Time::deltaTime();
    engine::Transform* self = transform();
    // The body turns about its own up axis and only the camera tilts, so looking up or down never
    // leans the character. A 20 pixel drag in a 0.02 s frame turns it 4 degrees.
    self->Rotate(self->up(), dt * touch.deltaPosition.x * 10.0f, engine::Space::World);
    if (engine::Transform* cameraNode = _camera.get())
        cameraNode->Rotate(engine::Vector3::right(), dt * touch.deltaPosition.y * -10.0f,
                           engine::Space::Self);
}

void PlayerController::Jump() {
    if (!isGrounded) return;
    // Cleared here so that a second call before the next ground test cannot jump again.
    isGrounded = false;
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    engine::Vector3 v = body->velocity();
    v.y = 0.0f;
    body->SetVelocity(v);
    v.y = 5.0f;
    body->SetVelocity(v);
    // Recorded as the character's own speed; otherwise LimitShove would cut the jump from 5 to 4
    // at the next step.
    ownVelocity_ = v;
    hasOwnVelocity_ = true;
}

void PlayerController::FlasLightOnOff() {
    if (engine::Light* light = Flashlight.get()) light->SetEnabled(!light->enabled());
}
