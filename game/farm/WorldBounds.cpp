#include "game/farm/WorldBounds.h"

#include "game/farm/GameController.h"
#include "game/farm/PlayerController.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void WorldBounds::Start() {
    controller_.Reset(GetComponent<GameController>());
}

void WorldBounds::FixedUpdate() {
    GameController* gc = controller_.get();
    if (!gc) return;
    if (gc->isWalking)
        if (PlayerController* player = gc->playerController.get()) Catch(player->gameObject());
    for (const auto& handle : gc->tractorController)
        if (TractorController* tc = handle.get()) Catch(tc->gameObject());
}

bool WorldBounds::GroundAt(float x, float z, float* height) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast({x, skyHeight, z}, engine::Vector3::down(), skyHeight * 2.0f, hit,
                                  groundLayers))
        return false;
    *height = hit.point.y;
    return true;
}

bool WorldBounds::Catch(engine::GameObject* object) const {
    if (!object) return false;
    engine::Transform* root = object->transform()->root();
    const engine::Vector3 p = root->position();
    const float x = engine::Mathf::Clamp(p.x, areaMin.x, areaMax.x);
    const float z = engine::Mathf::Clamp(p.z, areaMin.z, areaMax.z);
    float ground = 0;
    if (!GroundAt(x, z, &ground)) return false;
    // Outside the area something may still be above the ground's level and falling; it is caught once it
    // drops below, at the edge point nearest to it.
    if (p.y >= ground - belowGround) return false;

    // Upright on its heading: a body that fell through may be tumbling.
    const float yaw = root->eulerAngles().y;
    root->SetPositionAndRotation({x, ground + lift, z}, engine::Quaternion::Euler(0, yaw, 0));
    for (engine::Rigidbody* body : root->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    return true;
}
