#include "content/farm/FarmingScene.h"

#include "content/crops/CropTemplates.h"
#include "content/farm/FarmGate.h"
#include "content/farm/FarmHud.h"
#include "content/farm/FarmMachines.h"
#include "content/farm/FarmSky.h"
#include "content/farm/FarmSellPoints.h"
#include "content/farm/FarmStrawStack.h"
#include "content/farm/FarmStore.h"
#include "content/farm/FarmTerrain.h"
#include "content/farm/SeedPallet.h"
#include "content/common/LowPolyMeshes.h"
#include "content/farm/PlayerTemplate.h"
#include "content/implements/ImplementTemplates.h"
#include "content/vehicles/StaticParts.h"
#include "content/vehicles/TractorTemplates.h"

#include "game/farm/DayNightManager.h"
#include "game/farm/GameController.h"
#include "game/farm/Spawnmanager.h"
#include "game/specializations/FarmAccount.h"
#include "game/farm/WorldBounds.h"
#include "game/fields/GroundBales.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Culling.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/terrain/Terrain.h"

#include <memory>
#include <string>

using namespace engine;

namespace farming {

namespace {

// Static scenery with a box collider around it (static: no body).
GameObject* Solid(GameObject* o, Vector3 size, Vector3 centre) {
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    return o;
}

void Farmyard() {
    const float g = kPlateauHeight;
    auto barnRed = PlainMaterial("BarnRed", {0.58f, 0.14f, 0.1f, 1}, 0.1f);
    auto white = PlainMaterial("Trim", {0.92f, 0.9f, 0.85f, 1}, 0.1f);
    auto roof = PlainMaterial("RoofGrey", {0.32f, 0.33f, 0.36f, 1}, 0.3f);
    auto wood = PlainMaterial("Wood", {0.45f, 0.32f, 0.2f, 1}, 0.1f);
    auto concrete = PlainMaterial("Concrete", {0.7f, 0.7f, 0.68f, 1}, 0.15f);
    auto steel = PlainMaterial("Steel", {0.66f, 0.68f, 0.7f, 1}, 0.6f);

    // The barn along the yard's west side, its doors facing the yard.
    GameObject* barn = AddNode(nullptr, "Barn", {-30.0f, g, 10.0f});
    AddBox(barn, "BarnWalls", {14, 7, 22}, barnRed, {0, 3.5f, 0});
    AddPart(barn, "BarnRoof", GableRoofMesh(14, 22, 4.5f), roof, {0, 7, 0});
    AddBox(barn, "BarnGable", {0.2f, 3.0f, 8.0f}, barnRed, {7.0f, 8.2f, 0});
    AddBox(barn, "BarnDoor", {0.2f, 5.0f, 6.0f}, wood, {7.05f, 2.5f, 0});
    AddBox(barn, "DoorCrossA", {0.1f, 0.3f, 7.6f}, white, {7.2f, 2.5f, 0}, {40, 0, 0});
    AddBox(barn, "DoorCrossB", {0.1f, 0.3f, 7.6f}, white, {7.2f, 2.5f, 0}, {-40, 0, 0});
    Solid(barn, {14, 11, 22}, {0, 5.5f, 0});
    // The walls are a closed box: what stands wholly behind them is not drawn.
    barn->AddComponent<Occluder>()->box = Bounds({0, 3.4f, 0}, {13.8f, 6.8f, 21.8f});
    FinishStaticParts(barn);

    // Two grain silos behind the barn.
    for (int i = 0; i < 2; ++i) {
        GameObject* silo = AddNode(nullptr, "Silo", {-34.0f + i * 7.5f, g, -16.0f});
        AddCylinder(silo, "SiloTank", 3.0f, 13, steel, {0, 6.5f, 0}, {0, 0, 0}, 24);
        AddPart(silo, "SiloDome", Meshes::Sphere(3.05f, 20, 10), steel, {0, 13, 0});
        AddCylinder(silo, "SiloBase", 3.3f, 0.6f, concrete, {0, 0.3f, 0}, {0, 0, 0}, 24);
        Solid(silo, {6, 16, 6}, {0, 8, 0});
        // The largest box inside the tank.
        silo->AddComponent<Occluder>()->box = Bounds({0, 6.5f, 0}, {4.2f, 12.8f, 4.2f});
        FinishStaticParts(silo);
    }

    // The machine shed: a roof on posts, open to the yard.
    GameObject* shed = AddNode(nullptr, "MachineShed", {6.0f, g, -24.0f});
    for (float x : {-9.0f, 0.0f, 9.0f})
        for (float z : {-5.0f, 5.0f})
            Solid(AddBox(shed, "ShedPost", {0.3f, 5, 0.3f}, wood, {x, 2.5f, z}), {0.3f, 5, 0.3f}, {0, 0, 0});
    AddPart(shed, "ShedRoof", GableRoofMesh(10, 18.5f, 1.5f), roof, {0, 5, 0}, {0, 90, 0});
    AddBox(shed, "ShedBackWall", {18.6f, 5, 0.2f}, barnRed, {0, 2.5f, -5.1f});
    FinishStaticParts(shed);

    // A paddock fence along the lane to the field, and some bales by the barn.
    GameObject* fence = AddNode(nullptr, "PaddockFence", {0, 0, 0});
    for (int i = 0; i < 12; ++i) {
        const float x = kYardX1 + 1.0f + i * 1.0f * ((kFieldX0 - kYardX1 - 2.0f) / 11.0f);
        AddBox(fence, "FencePost", {0.15f, 1.2f, 0.15f}, wood, {x, g + 0.6f, 7.0f});
        AddBox(fence, "FencePost", {0.15f, 1.2f, 0.15f}, wood, {x, g + 0.6f, -7.0f});
    }
    for (float z : {7.0f, -7.0f}) {
        const float mid = (kYardX1 + kFieldX0) * 0.5f, len = kFieldX0 - kYardX1 - 1.0f;
        AddBox(fence, "FenceRail", {len, 0.12f, 0.08f}, wood, {mid, g + 0.95f, z});
        AddBox(fence, "FenceRail", {len, 0.12f, 0.08f}, wood, {mid, g + 0.5f, z});
    }
    FinishStaticParts(fence);
    auto straw = PlainMaterial("Straw", {0.86f, 0.74f, 0.42f, 1}, 0.05f);
    GameObject* bales = AddNode(nullptr, "HayBales", {0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        GameObject* bale = AddCylinder(bales, "HayBale", 0.75f, 1.2f, straw,
                                       {-21.0f, g + 0.75f, -2.0f - i * 1.7f}, {0, 0, 90}, 16);
        Solid(bale, {1.5f, 1.2f, 1.5f}, {0, 0, 0});
    }
    FinishStaticParts(bales);
}

// The square inside the fence, in world x and z.
float BorderHalfWidth() {
    return kTerrainSize * 0.5f - kBorderInset;
}
Vector3 TerrainCentre() {
    return kTerrainOrigin + Vector3{kTerrainSize * 0.5f, 0, kTerrainSize * 0.5f};
}

// The fence round the farm: posts and two rails following the ground, one mesh a side, and on its line a
// wall of static colliders far taller than anything that could climb it, so nothing drives or walks out.
void Border() {
    auto wood = PlainMaterial("FenceWood", {0.42f, 0.3f, 0.19f, 1}, 0.1f);
    const std::shared_ptr<Mesh> unit = Meshes::Box({1, 1, 1});
    const float half = BorderHalfWidth();
    const Vector3 c = TerrainCentre();
    GameObject* border = AddNode(nullptr, "FarmBorder", {0, 0, 0});
    constexpr float kPostSpacing = 4.0f, kPostHeight = 1.5f, kSunk = 0.3f;
    constexpr float kWallThickness = 2.0f, kWallHeight = 300.0f;
    const int posts = static_cast<int>(2.0f * half / kPostSpacing);
    struct Side {
        const char* name;
        Vector3 from, to, outward;
    };
    const Side sides[] = {
        {"North", {c.x - half, 0, c.z + half}, {c.x + half, 0, c.z + half}, {0, 0, 1}},
        {"South", {c.x - half, 0, c.z - half}, {c.x + half, 0, c.z - half}, {0, 0, -1}},
        {"East", {c.x + half, 0, c.z - half}, {c.x + half, 0, c.z + half}, {1, 0, 0}},
        {"West", {c.x - half, 0, c.z - half}, {c.x - half, 0, c.z + half}, {-1, 0, 0}},
    };
    for (const Side& side : sides) {
        auto mesh = std::make_shared<Mesh>(std::string("BorderFence") + side.name);
        Vector3 previous;
        for (int i = 0; i <= posts; ++i) {
            Vector3 p = Vector3::Lerp(side.from, side.to, static_cast<float>(i) / posts);
            p.y = FarmGroundHeight(p.x, p.z);
            mesh->Append(*unit, Matrix4x4::TRS(p + Vector3{0, (kPostHeight - kSunk) * 0.5f, 0},
                                               Quaternion::identity(), {0.16f, kPostHeight + kSunk, 0.16f}));
            if (i > 0)
                for (float rail : {0.55f, 1.05f}) {
                    const Vector3 a = previous + Vector3{0, rail, 0}, b = p + Vector3{0, rail, 0};
                    mesh->Append(*unit, Matrix4x4::TRS((a + b) * 0.5f, Quaternion::LookRotation(b - a),
                                                       {0.06f, 0.13f, (b - a).magnitude() + 0.1f}));
                }
            previous = p;
        }
        mesh->RecalculateBounds();
        AddPart(border, std::string("BorderFence") + side.name, mesh, wood, {0, 0, 0});

        // The wall's inner face stands on the fence line.
        const float length = 2.0f * half + 2.0f * kWallThickness;
        const bool alongX = side.outward.x == 0;
        Solid(AddNode(border, std::string("BorderWall") + side.name,
                      Vector3::Lerp(side.from, side.to, 0.5f) + side.outward * (kWallThickness * 0.5f)),
              alongX ? Vector3{length, kWallHeight, kWallThickness}
                     : Vector3{kWallThickness, kWallHeight, length},
              {0, kWallHeight * 0.3f, 0});
    }
}

} // namespace

void BuildFarm(SceneBuildContext& context, FarmSceneOptions options) {
    BuildFarmSky();
    // The terrain is the heavy part: its own loading step.
    context.AddStep([] {
        GameObject* field = BuildFarmTerrain()->gameObject();
        AddFieldState(*field);
        // The bales lying on the farm come back with the field.
        field->AddComponent<GroundBales>()->baleTemplate = &BaleTemplate();
    });
    context.AddStep([options = std::move(options)] {
        Farmyard();
        BuildStrawStack();
        BuildGrainSilo();
        BuildSilageBunker();
        Border();
        Instantiate(SmallTractorTemplate(), kSmallTractorAt, Quaternion::identity());
        Instantiate(LargeTractorTemplate(), kLargeTractorAt, Quaternion::identity());
        PlaceFarmMachines();
        BuildSeedPallet();

        // Behind and to the left of the small tractor, within reach of its enter button, looking past it
        // at both tractors: the first thing a new player sees is what they can drive.
        GameObject* spawn =
            AddNode(nullptr, "playerSpawnPoint", kSmallTractorAt + Vector3{-1.8f, 0.05f, -2.6f}, {0, 42, 0});
        GameObject* store = BuildStoreSpawnArea();

        FarmHudSetup setup;
        setup.player = &PlayerTemplate();
        setup.playerSpawnPoint = spawn->transform();
        setup.vehicleSpawnArea = store;
        GameController* gc = BuildFarmCanvas(setup);
        SetUpFarmDayNight(*gc->RequireComponent<DayNightManager>());
        SetUpStore(*gc->gameObject()->AddComponent<Spawnmanager>());
        if (FarmAccount* account = gc->GetComponent<FarmAccount>()) {
            account->startingBalance = options.startingMoney;
            account->persistent = options.keepsMoney;
        }

        // Whatever gets past the fence or through the ground comes back a few metres inside it.
        auto* bounds = gc->gameObject()->AddComponent<WorldBounds>();
        const float inside = BorderHalfWidth() - 4.0f;
        bounds->areaMin = TerrainCentre() - Vector3{inside, 0, inside};
        bounds->areaMax = TerrainCentre() + Vector3{inside, 0, inside};

        if (options.addContent) options.addContent(*gc);
    });
}

void BuildFarmingScene(SceneBuildContext& context) {
    BuildFarm(context, {.startingMoney = kFreeFarmStartingMoney, .keepsMoney = true});
    context.AddStep([] { BuildFarmGate(); });
}

} // namespace farming
