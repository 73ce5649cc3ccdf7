// The test player template. Kept apart from the UI headers: the render and UI layers both declare a
// screen rectangle type, so one source cannot include both.
#include "game/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace farmtest {

// A 2 m capsule whose lowest point is 1 below the object's origin, the ground ray 5 cm above the feet,
// a camera 0.7 m up and a flashlight that starts switched off.
engine::GameObject* BuildPlayer() {
    using namespace engine;
    GameObject* root = GameObject::Create("Player");
    root->SetTag("Player");
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2.0f);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.0f);
    body->SetFreezeRotation(true);
    auto* controller = root->AddComponent<PlayerController>();

    GameObject* cameraNode = GameObject::Create("PlayerCamera");
    cameraNode->SetParent(root, false);
    cameraNode->SetLocalPosition({0, 0.7f, 0});
    cameraNode->AddComponent<Camera>();
    controller->_camera = cameraNode;

    GameObject* ray = GameObject::Create("GroundRay");
    ray->SetParent(root, false);
    ray->SetLocalPosition({0, -0.95f, 0});
    controller->rayCastTransform = ray;

    GameObject* lamp = GameObject::Create("Flashlight");
    lamp->SetParent(cameraNode, false);
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Spot;
    light->SetEnabled(false);
    controller->Flashlight = light;
    return root;
}

float CameraFarClip(const PlayerController* player) {
    const engine::Camera* camera = player->_camera->gameObject()->GetComponent<engine::Camera>();
    return camera ? camera->farClipPlane : -1.0f;
}

bool FlashlightOn(const PlayerController* player) {
    const engine::Light* light = player->Flashlight.get();
    return light && light->enabled();
}

} // namespace farmtest
