#include "game/farm/PlayerController.h"

#include "game/frontend/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

void PlayerController::Awake() {
    engine::Transform* cameraNode = _camera.get();
    engine::Camera* camera = cameraNode ? cameraNode->gameObject()->GetComponent<engine::Camera>() : nullptr;
    if (camera) camera->farClipPlane = GameSettings::FarClipDistance();
}

void PlayerController::Start() { rb.Reset(GetComponent<engine::Rigidbody>()); }

void PlayerController::FixedUpdate() {
    engine::Transform* rayOrigin = rayCastTransform.get();
    isGrounded = rayOrigin && engine::Physics::Raycast(rayOrigin->position(), engine::Vector3::down(),
                                                       kGroundRayLength);

    engine::Transform* self = transform();
    moveVelocity = self->forward() * (speed * verticalInput) + self->right() * (horizontalInput * speed);

    engine::Rigidbody* body = rb.get();
    if (!body) return;
    // Normalised: any deflection past the joystick's dead zone pushes with the same force.
    body->AddForce(moveVelocity.normalized() * kPushForce);
    const engine::Vector3 v = body->velocity();
    if (v.sqrMagnitude() > kMaxSpeed * kMaxSpeed) body->SetVelocity(v.normalized() * kMaxSpeed);
}

void PlayerController::RotateCam(const engine::Touch& touch) {
    const float dt = engine::Time::deltaTime();
    engine::Transform* self = transform();
    self->Rotate(self->up(), dt * touch.deltaPosition.x * 10.0f, engine::Space::World);
    if (engine::Transform* cameraNode = _camera.get())
        cameraNode->Rotate(engine::Vector3::right(), dt * touch.deltaPosition.y * -10.0f, engine::Space::Self);
}

void PlayerController::Jump() {
    if (!isGrounded) return;
    isGrounded = false;
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    engine::Vector3 v = body->velocity();
    v.y = 0.0f;
    body->SetVelocity(v);
    v.y = 5.0f;
    body->SetVelocity(v);
}

void PlayerController::FlasLightOnOff() {
    if (engine::Light* light = Flashlight.get()) light->SetEnabled(!light->enabled());
}
