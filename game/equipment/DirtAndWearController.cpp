#include "game/equipment/DirtAndWearController.h"

#include "game/fields/MathUtil.h"
#include "game/fields/TerrainDatas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <string_view>

namespace {

bool IsVehiclePaint(const engine::Material* m) {
    if (!m || !m->shader()) return false;
    const std::string& name = m->shader()->name();
    return name == "Custom/VehicleShader" || name == "Custom/CrawlerShader";
}

} // namespace

void DirtAndWearController::Start() {
    materials.clear();
    written_ = false;
    for (engine::MeshRenderer* renderer :
         gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!renderer->isActiveAndEnabled()) continue;
        bool paints = false;
        for (const auto& shared : renderer->sharedMaterials())
            paints = paints || IsVehiclePaint(shared.get());
        // Only a painted renderer is handed its own copies: the others go on sharing their template's.
        if (!paints) continue;
        for (const auto& own : renderer->materials())
            if (IsVehiclePaint(own.get())) materials.push_back(own);
    }
}

// One multiplier feeds both states, so wear grows at a tenth of dirt's rate until dirt reaches 1.
void DirtAndWearController::LateUpdate() {
    const float k = GroundMultiplier(Probe()->position());
    UpdateDirtAndWear(k, k);
}

void DirtAndWearController::UpdateDirtAndWear(float dirtMultiplier, float wearMultiplier) {
    engine::Rigidbody* body = Body();
    const float v = body ? body->velocity().magnitude() : 0.0f;
    const float dt = engine::Time::deltaTime();
    dirtState = engine::Mathf::Clamp01(dirtState + v * dt * kDirtPerMetre * dirtMultiplier);
    wearState = engine::Mathf::Clamp01(wearState + v * dt * kWearPerMetre * wearMultiplier);
    const engine::Vector4 base{transform()->position().y, kMudHeight, 0, 0};
    // Every vehicle writes these every frame: resolved once, found by number. A parked vehicle's stay
    // as they are, and an unchanged material is not sent again.
    static const engine::MaterialPropertyId rdt("RDT"), dirtBase("_DirtBase");
    const engine::Vector4 paint{wearState, dirtState, 0, 0};
    // Exact: dirt on a road grows by a hundred-millionth a frame, below what Vector4's == tells apart.
    const auto same = [](engine::Vector4 a, engine::Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    };
    if (written_ && same(paint, writtenPaint_) && same(base, writtenBase_) &&
        materials.size() == writtenCount_)
        return;
    written_ = true;
    writtenPaint_ = paint;
    writtenBase_ = base;
    writtenCount_ = materials.size();
    for (const auto& m : materials) {
        m->SetVector(rdt, paint);
        m->SetVector(dirtBase, base);
    }
}

float DirtAndWearController::GroundMultiplier(engine::Vector3 worldPosition) {
    const engine::Terrain* terrain = TerrainDatas::terrain.get();
    const engine::Texture2D* map = TerrainDatas::detailMap1.get();
    if (!terrain || !map) return kOtherGround;
    const engine::Vector3 texel =
        MathUtil::WorldToTerrainPosition(worldPosition, terrain, TerrainDatas::textureSize);
    const int x = static_cast<int>(texel.x), z = static_cast<int>(texel.z);
    // Off the terrain is no field: the read would clamp onto the edge texel and could find one there.
    if (x < 0 || z < 0 || x >= map->width() || z >= map->height()) return kOtherGround;
    const engine::Color c = map->GetPixel(x, z);
    const bool worked = c.b > 0.75f || c.g > 0.75f || (c.r > 0.75f && c.a > 0.75f);
    return worked ? kWorkedGround : kOtherGround;
}

engine::Transform* DirtAndWearController::Probe() const {
    engine::Transform* self = transform();
    return self->childCount() > 0 ? self->GetChild(0) : self;
}

engine::Rigidbody* DirtAndWearController::Body() const {
    if (transform()->childCount() > 0)
        if (auto* body = transform()->GetChild(0)->gameObject()->GetComponent<engine::Rigidbody>())
            return body;
    return GetComponent<engine::Rigidbody>();
}
