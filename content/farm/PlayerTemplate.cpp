/*
 * Assembles the walking player as an object tree and registers that builder as a template. The
 * root carries the rigid body, the capsule and the controller; the eye hangs on the root and the
 * torch on the eye, so the beam follows wherever the eye turns. The controller comes last because
 * it is handed the eye, the ray origin and the light, which must exist by then.
 */
#include "content/farm/PlayerTemplate.h"

#include "content/common/LowPolyMeshes.h"

#include "game/farm/PlayerController.h"
#include "game/specializations/ObjectTags.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

using namespace engine;

namespace farming {

namespace {

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.32f;

GameObject* BuildPlayer() {
    GameObject* root = GameObject::Create("Player");
    root->SetTag(ObjectTags::player);
    root->SetLayer(Layers::Player);

    // Light, with drag: the controller pushes with a constant 10 N, so mass and drag set the walking
    // pace (10 / (1.5 x 2) = about 3.3 m/s) and how quickly it is reached.
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.5f);
    body->SetDrag(2.0f);
    body->SetFreezeRotation(true);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(kRadius);
    capsule->SetHeight(kHeight);
    // Half the height up, so the capsule spans 0 to 1.8 and the root's origin lies at the soles.
    capsule->SetCenter({0, kHeight * 0.5f, 0});
    capsule->SetFriction(0.0f); // slides along walls instead of sticking to them

    auto overalls = PlainMaterial("Overalls", {0.16f, 0.3f, 0.55f, 1});
    auto skin = PlainMaterial("Skin", {0.86f, 0.66f, 0.52f, 1});
    auto cap = PlainMaterial("Cap", {0.75f, 0.12f, 0.1f, 1});
    // The parts are placed by their middles: the legs end at 0.45 + 0.425 = 0.875, just where the
    // torso begins (1.2 - 0.325).
    AddCylinder(root, "Legs", 0.2f, 0.85f, overalls, {0, 0.45f, 0}, {0, 0, 0}, 10);
    AddCylinder(root, "Torso", 0.26f, 0.65f, overalls, {0, 1.2f, 0}, {0, 0, 0}, 10);
    AddPart(root, "Head", Meshes::Sphere(0.14f, 10, 8), skin, {0, 1.65f, 0});
    AddCylinder(root, "CapTop", 0.15f, 0.07f, cap, {0, 1.77f, 0}, {0, 0, 0}, 10);

    GameObject* eye = AddNode(root, "PlayerCamera", {0, 1.65f, 0.05f});
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 60;
    // With a level view the near plane lies at z = 0.05 + 0.1 = 0.15, beyond the head's radius of
    // 0.14, so the player's own head stays out of the picture.
    camera->nearClipPlane = 0.1f;

    GameObject* torch = AddNode(eye, "Flashlight", {0.15f, -0.2f, 0.1f}, {4, 0, 0});
    auto* light = torch->AddComponent<Light>();
    light->type = LightType::Spot;
    light->color = {1, 0.95f, 0.82f, 1};
    light->intensity = 1.6f;
    light->range = 25;
    light->spotAngle = 45;
    light->SetEnabled(false);

    GameObject* ray = AddNode(root, "GroundRayOrigin", {0, 0.05f, 0});

    auto* pc = root->AddComponent<PlayerController>();
    pc->_camera.Reset(eye->transform());
    pc->rayCastTransform.Reset(ray->transform());
    pc->Flashlight.Reset(light);
    return root;
}

} // namespace

const Template& PlayerTemplate() {
    // The local static registers on the first call only; later calls return the same template.
    static const Template* t = Template::Register("Player", BuildPlayer);
    return *t;
}

} // namespace farming
