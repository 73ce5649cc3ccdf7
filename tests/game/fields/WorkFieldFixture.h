#pragma once
// An implement working over the small field terrain of FieldFixture, through the real work pass: the
// terrain level at y = 1 with a ground box under it that is the terrain's collider (tag and layer
// "terrain"), the field-state texture all unworked field ground, and an implement hitched to a tower the
// player drives. Its work area is the 2 m square round the world origin, cells 14 ... 17 each way of the
// 32-cell grid. One work-pass step runs at once when work starts; Step() starts and stops work, so
// exactly one step runs. Toasts shown are collected.
#include "FieldFixture.h"

#include "game/fields/ImplementController.h"
#include "game/fields/TerrainDatas.h"
#include "game/fields/WorkCells.h"
#include "game/vehicles/TractorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fieldtest {

inline const Color kUnworkedGround{0.4f, 0.4f, 0.4f, 1.0f};
inline const Color kOffField{0.4f, 0.4f, 0.4f, 0.0f};
inline const Color kPloughed{1, 0, 0, 1};
inline const Color kCultivated{0, 1, 0, 1};
inline const Color kSown{0, 0, 1, 1};
inline const Color kPlantedRows{0, 0, 0, 1};

struct WorkFieldFixture : FieldFixture {
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    TractorController* tower = nullptr;
    GameObject* towerObject = nullptr;
    GameObject* root = nullptr;
    ImplementController* implement = nullptr;
    Texture2D* state = nullptr;
    std::set<std::pair<int, int>> under; // the cells of the work area, as the paint chooses them
    std::vector<std::string> toasts;
    int toastListener = 0;

    static constexpr int kGrid = 32;

    static GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        o->SetLocalPosition(local);
        return o;
    }

    void SetUp() override {
        toastListener = Log::AddListener([this](const LogEntry& e) {
            const std::string prefix = "Toast: ";
            if (e.message.rfind(prefix, 0) == 0) toasts.push_back(e.message.substr(prefix.size()));
        });
        slope = 0.0f;
        Build(kGrid);
        GameObject* ground = GameObject::Create("ground");
        ground->SetTag("terrain");
        ground->SetLayer(Layers::Terrain);
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({100, 1, 100});
        box->SetCenter({0, 0.5f, 0});
        TerrainDatas::LoadData();
        state = TerrainDatas::detailMap1.get();
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->width(), kGrid);
        Ground(kUnworkedGround);

        towerObject = GameObject::Create("tower");
        tower = towerObject->AddComponent<TractorController>();
        root = GameObject::Create("implement");
        root->SetPosition({0, 1.5f, 0});
        root->SetActive(false);
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        implement = root->AddComponent<ImplementController>();
        implement->inputAttacherJoint.Reset(Child(root, "hitch", {0, 0, 2.5f}));
        implement->groundReferenceNode.Reset(Child(root, "groundReference", {0, -0.4f, 0}));
        implement->start.Reset(Child(root, "start", {-1, -0.5f, -1}));
        implement->width.Reset(Child(root, "width", {1, -0.5f, -1}));
        implement->height.Reset(Child(root, "height", {-1, -0.5f, 1}));
        root->SetActive(true);
        const WorkArea area =
            WorkPass::WorkAreaOf(implement->start.get(), implement->width.get(), implement->height.get());
        WorkCells::ForEach(area, crops->terrain.get(), kGrid, [this](int x, int z) { under.insert({x, z}); });
        ASSERT_FALSE(under.empty());
    }

    void TearDown() override {
        Log::RemoveListener(toastListener);
        TerrainDatas::detailMap1.reset();
        TerrainDatas::rotMask.reset();
        TerrainDatas::terrainMat.reset();
        TerrainDatas::terrain.Reset(nullptr);
        TerrainDatas::textureSize = TerrainDatas::textureSize2 = 0;
    }

    // The implement of this kind, painting its layer.
    void Make(VehicleType kind, TerrainPaintType paint, CropType seed = CropType::noCrop,
              float seedUnit = 0) {
        implement->vehicleType = kind;
        implement->terrainLayerIndex = paint;
        implement->cropType = seed;
        implement->FillType = seedUnit > 0 ? FillType::seed : FillType::empty;
        implement->fillUnitCapacity = seedUnit;
        implement->fillUnit = seedUnit;
    }

    void StartWork() {
        if (!implement->IsAttached()) {
            implement->SetAttachedJoint(towerObject);
            implement->MoveSupport();
        }
        tower->isEntered = true;
        implement->StartWork();
    }
    // Exactly one work-pass step.
    void WorkStep() {
        StartWork();
        implement->StopWork();
        driver->Step(2);
    }

    void Ground(Color c) {
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x)
                state->SetPixel(x, z, c);
    }
    bool Under(int x, int z) const { return under.count({x, z}) > 0; }
    int64_t Count(CropType kind, int stage) const {
        return crops->CropCounts().byKindAndStage[static_cast<int>(kind)][stage + 1];
    }
};

} // namespace fieldtest
