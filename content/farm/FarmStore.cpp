#include "content/farm/FarmStore.h"

#include "content/common/LowPolyMeshes.h"
#include "content/vehicles/StaticParts.h"
#include "content/implements/ImplementTemplates.h"
#include "content/vehicles/CrawlerTractorTemplate.h"
#include "content/vehicles/HarvesterTemplates.h"
#include "content/vehicles/TractorTemplates.h"

#include "game/equipment/FloorRotator.h"
#include "game/farm/Spawnmanager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

using namespace engine;

namespace farming {

namespace {

template <const Template& (*T)()> const Template* Stocked() {
    return &T();
}

constexpr float kStandRadius = 4.5f;
constexpr float kStandHeight = 0.15f;

// A white frame painted on the ground round a delivery bay, `size` across (x) and along (z).
void PaintBay(const char* name, Vector3 centre, Vector3 size) {
    auto paint = PlainMaterial("BayPaint", {0.93f, 0.93f, 0.88f, 1}, 0.1f);
    GameObject* bay = AddNode(nullptr, name, centre + Vector3{0, 0.02f - 0.05f, 0});
    constexpr float kLine = 0.2f, kThin = 0.02f;
    AddBox(bay, "BayLine", {size.x, kThin, kLine}, paint, {0, 0, size.z * 0.5f});
    AddBox(bay, "BayLine", {size.x, kThin, kLine}, paint, {0, 0, -size.z * 0.5f});
    AddBox(bay, "BayLine", {kLine, kThin, size.z}, paint, {size.x * 0.5f, 0, 0});
    AddBox(bay, "BayLine", {kLine, kThin, size.z}, paint, {-size.x * 0.5f, 0, 0});
    FinishStaticParts(bay);
}

// The turntable: a disc with spokes so its turn shows, the preview point on top.
GameObject* BuildStand(GameObject* area) {
    auto deck = PlainMaterial("StandDeck", {0.32f, 0.33f, 0.35f, 1}, 0.45f);
    auto rim = PaintMaterial("StandRim", {0.92f, 0.66f, 0.08f, 1}, 0.6f);
    GameObject* stand = AddNode(area, "PreviewStand", {0, 0, 0});
    AddNode(stand, "PreviewPoint", {0, kStandHeight, 0});
    AddCylinder(stand, "StandDisc", kStandRadius, kStandHeight, deck, {0, kStandHeight * 0.5f, 0}, {0, 0, 0},
                48);
    AddCylinder(stand, "StandRim", kStandRadius + 0.12f, kStandHeight * 0.8f, rim,
                {0, kStandHeight * 0.4f, 0}, {0, 0, 0}, 48);
    for (int i = 0; i < 8; ++i)
        AddBox(stand, "StandSpoke", {0.12f, 0.01f, kStandRadius * 2.0f - 0.4f}, rim,
               {0, kStandHeight + 0.003f, 0}, {0, i * 22.5f, 0});
    stand->SetLocalEulerAngles({0, -140, 0});
    stand->AddComponent<FloorRotator>()->floor.Reset(stand);
    return stand;
}

// Grain (wheat and barley): gold with light husks and darker kernels; maize and silage: a chopped
// green and yellow mix. Both near white on average, since the load's own material tints them.
std::shared_ptr<Texture2D> LoadTexture(const char* name, bool chopped) {
    constexpr int n = 64;
    auto texture = std::make_shared<Texture2D>(n, n, TextureFormat::RGBA8, true);
    texture->name = name;
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4);
    uint32_t seed = chopped ? 0x2545f491u : 0x9e3779b9u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return (seed % 1000) / 1000.0f;
    };
    for (int i = 0; i < n * n; ++i) {
        const float v = next();
        float r, g, b;
        if (chopped) {
            const bool leaf = v < 0.55f;
            r = leaf ? 0.7f + 0.2f * next() : 1.0f;
            g = leaf ? 1.0f : 0.9f + 0.1f * next();
            b = leaf ? 0.45f + 0.2f * next() : 0.55f;
        } else {
            const float kernel = 0.82f + 0.3f * v;
            r = kernel, g = kernel * 0.97f, b = kernel * 0.9f;
        }
        uint8_t* p = &pixels[static_cast<size_t>(i) * 4];
        p[0] = static_cast<uint8_t>(Mathf::Clamp01(r) * 255.0f);
        p[1] = static_cast<uint8_t>(Mathf::Clamp01(g) * 255.0f);
        p[2] = static_cast<uint8_t>(Mathf::Clamp01(b) * 255.0f);
        p[3] = 255;
    }
    texture->SetPixels32(pixels.data());
    texture->Apply(true);
    return texture;
}

} // namespace

const std::vector<const Template* (*)()>& StoreStock() {
    static const std::vector<const Template* (*)()> stock = {
        &Stocked<SmallTractorTemplate>,     &Stocked<LargeTractorTemplate>,
        &Stocked<CombineHarvesterTemplate>, &Stocked<ForageHarvesterTemplate>,
        &Stocked<CrawlerTractorTemplate>,   &Stocked<PloughTemplate>,
        &Stocked<CultivatorTemplate>,       &Stocked<PlanterTemplate>,
        &Stocked<SeederTemplate>,           &Stocked<TippingTrailerTemplate>,
        &Stocked<SecondTrailerTemplate>,    &Stocked<BaleTrailerTemplate>,
        &Stocked<GrainHeaderTemplate>,      &Stocked<MaizeHeaderTemplate>,
        &Stocked<BeetDrillTemplate>,        &Stocked<BalerTemplate>,
    };
    return stock;
}

const std::vector<int64_t>& StorePrices() {
    // With the first motor; a stronger one adds its extra power's share (VehicleStore). Half a small
    // trailer of wheat pays for a plough; the dearest machine, the combine with its stronger motor,
    // costs 178,000.
    static const std::vector<int64_t> prices = {
        32'000,  85'000,                  // small and large tractor
        160'000, 140'000,                 // combine, forage harvester
        120'000,                          // crawler
        8'000,   7'500,   15'000, 14'000, // plough, cultivator, planter, seeder
        12'000,  9'000,   10'000,         // tipping trailer, small trailer, bale trailer
        22'000,  26'000,                  // grain and maize header
        16'000,  30'000,                  // beet drill, baler
    };
    return prices;
}

GameObject* BuildStoreSpawnArea() {
    // The pad the stand turns on and the two bays: scenery, there whether the store is open or not.
    auto concrete = PlainMaterial("StorePadConcrete", {0.46f, 0.46f, 0.44f, 1}, 0.15f);
    AddCylinder(nullptr, "StorePad", kStandRadius + 1.5f, 0.04f, concrete, kStoreStandAt, {0, 0, 0}, 40);
    PaintBay("VehicleBay", kVehicleDeliveryAt, {7, 0, 11});
    PaintBay("EquipmentBay", kEquipmentDeliveryAt, {8, 0, 11});

    GameObject* area = AddNode(nullptr, "vehicleSpawnArea", kStoreStandAt);
    BuildStand(area);
    AddNode(area, "VehicleSpawn", kVehicleDeliveryAt - kStoreStandAt, {0, kDeliveryYaw, 0});
    AddNode(area, "EquipmentSpawn", kEquipmentDeliveryAt - kStoreStandAt, {0, kDeliveryYaw, 0});

    // From the south, a little above the cabs, turned right of the stand by the share of the screen
    // the panel's column takes.
    GameObject* eye = AddNode(area, "StoreCamera", {-2.6f, 3.4f, -11.5f}, {11, 8, 0});
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 600;
    area->SetActive(false);
    return area;
}

void SetUpStore(Spawnmanager& store) {
    for (const Template* (*stocked)() : StoreStock())
        store.templates.push_back(stocked());
    store.prices = StorePrices();
    store.fillTypeTextures = {LoadTexture("GrainLoad", false), LoadTexture("MaizeLoad", true)};
}

} // namespace farming
