#include "game/equipment/WheelColliderExtension.h"

#include "game/fields/MathUtil.h"
#include "game/fields/TerrainDatas.h"
#include "game/specializations/ObjectTags.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

void WheelColliderExtension::Awake() {
    terrain = TerrainDatas::terrain;
    engine::WheelPhysics* wheel = GetComponent<engine::WheelPhysics>();
    // A wheel built before the farm registered its terrain, one that opts out, or a component put on an
    // object without a wheel never sinks: it goes, and does no work until the end of the frame removes it.
    if (!terrain || !supportWheelSink || !wheel) {
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    wheelCollider.Reset(wheel);
    radius = wheel->Radius;
    loadRating = wheel->MaxLoad;
    targetRadiusAcre = PloughTarget(radius);
    targetRadiusCultivator = CultivatorTarget(radius);
}

void WheelColliderExtension::Start() {
    if (engine::WheelPhysics* wheel = wheelCollider.get()) prevPosition = wheel->WheelPosition();
}

void WheelColliderExtension::FixedUpdate() {
    engine::WheelPhysics* wheel = wheelCollider.get();
    if (!wheel) return;
    // The wheel's own ground ray of the last step says where it stands: a second ray per wheel and
    // step would find the same point.
    engine::Collider* groundCollider = wheel->IsGrounded() ? wheel->groundCollider() : nullptr;
    if (groundCollider && groundCollider->gameObject()->layer() == engine::Layers::Terrain &&
        groundCollider->gameObject()->CompareTag(ObjectTags::terrain)) {
        const engine::Vector3 groundPoint = wheel->groundPoint();
        const engine::Terrain* ground = groundCollider->gameObject()->GetComponent<engine::Terrain>();
        if (!ground) ground = terrain.get();
        // Without the field-state texture the ground cannot be read: the wheel keeps what it has.
        if (engine::Texture2D* map = TerrainDatas::detailMap1.get(); map && ground) {
            const engine::Vector3 texel =
                MathUtil::WorldToTerrainPosition(groundPoint, ground, TerrainDatas::textureSize);
            // The far edge rounds to one past the last texel; the read clamps it onto the texture.
            const engine::Color c = map->GetPixel(static_cast<int>(texel.x), static_cast<int>(texel.z));
            if (c.r > 0.5f && c.a > 0.5f)
                SmoothRadiusDecrease(targetRadiusAcre);
            else if (c.g > 0.5f && c.a > 0.5f)
                SmoothRadiusDecrease(targetRadiusCultivator);
            else
                SmoothRadiusIncrease();
        }
    }
    prevPosition = wheel->WheelPosition();
}

void WheelColliderExtension::SmoothRadiusDecrease(float targetRadius) {
    engine::WheelPhysics* wheel = wheelCollider.get();
    if (!wheel || wheel->Radius == targetRadius) return;
    const float step =
        kSinkPerRpm * std::min(std::fabs(wheel->RPM()), kMaxSinkRpm) * engine::Time::deltaTime();
    if (wheel->Radius > targetRadius) {
        wheel->Radius -= step;
        if (wheel->Radius <= targetRadius) {
            wheel->Radius = targetRadius;
            wheel->MaxLoad = loadRating * kSunkLoadShare;
        }
    } else {
        wheel->Radius += step;
        if (wheel->Radius >= targetRadius) {
            wheel->Radius = targetRadius;
            wheel->MaxLoad = loadRating / kSunkLoadShare;
        }
    }
}

void WheelColliderExtension::SmoothRadiusIncrease() {
    engine::WheelPhysics* wheel = wheelCollider.get();
    if (!wheel || wheel->Radius == radius) return;
    if (wheel->Radius < radius) {
        const float travelled = engine::Vector3::Distance(prevPosition, wheel->WheelPosition());
        wheel->Radius += std::min(15.0f * travelled, 70.0f) * engine::Time::fixedDeltaTime();
    } else {
        wheel->Radius = radius;
        wheel->MaxLoad = loadRating;
    }
}
