#pragma once
// Harvesting on the small field of FieldFixture: a combine (a TractorController with a tank of 100
// units and no load display, its straw part at its tail) and a working grain header hitched to it,
// whose work step the tests call directly over a block of cells, as the work pass would. The texts
// are a small English table, and every toast shown is collected.
#include "FieldFixture.h"

#include "game/fields/HeaderHarvest.h"
#include "game/fields/ImplementController.h"
#include "game/fields/TerrainDatas.h"
#include "game/fields/WorkCells.h"
#include "game/frontend/LocalizeText.h"
#include "game/vehicles/TractorController.h"

#include <string>
#include <utility>
#include <vector>

namespace fieldtest {

struct HarvestFixture : FieldFixture {
    GameObject* combineObject = nullptr;
    TractorController* combine = nullptr;
    GameObject* tail = nullptr;
    GameObject* headerObject = nullptr;
    ImplementController* header = nullptr;
    HeaderHarvest* harvest = nullptr;
    std::vector<std::string> toasts;
    int toastListener = 0;

    void SetUp() override {
        LocalizeText::keyValuePairs =
            LocalizeText::ParseINI("text_CannotCutCrop=The {machine} cannot cut {crop}\n"
                                   "text_TankHoldsOtherCrop=The tank holds {crop}\n"
                                   "text_TankFull=The tank is full\n"
                                   "text_Cutter=Grain Header\n"
                                   "text_MaizeCutter=Maize Header\n"
                                   "text_ForageHarvester=Forage Harvester\n"
                                   "text_wheat=Wheat\ntext_barley=Barley\n"
                                   "text_maize=Maize\ntext_sugarBeet=Sugar Beet\n"
                                   "text_silage=Silage\n");
        toastListener = Log::AddListener([this](const LogEntry& e) {
            constexpr std::string_view mark = "Toast: ";
            if (e.message.starts_with(mark)) toasts.push_back(e.message.substr(mark.size()));
        });
        Build(32);
        TerrainDatas::terrain.Reset(field->GetComponent<Terrain>());
        combineObject = GameObject::Create("combine");
        combine = combineObject->AddComponent<TractorController>();
        combine->vehicleType = VehicleType::CombineHarvester;
        combine->tankCapacity = 100;
        tail = GameObject::Create("tail");
        tail->SetParent(combineObject, false);
        combine->strawParts = {Handle<GameObject>(tail)};
        headerObject = GameObject::Create("header");
        header = headerObject->AddComponent<ImplementController>();
        header->vehicleType = VehicleType::Cutter;
        header->implementName = "text_Cutter";
        harvest = headerObject->AddComponent<HeaderHarvest>();
        header->attachedJoint.Reset(combineObject);
        header->isActive = true;
        // The first frame: the combine's start-up (its tank restored empty) is behind the tests.
        Step();
    }
    void TearDown() override {
        Log::RemoveListener(toastListener);
        LocalizeText::ResetForTesting();
        TerrainDatas::terrain.Reset(nullptr);
    }

    // A work area over world X x0 ... x1, Z z0 ... z1 and the cells it covers.
    static WorkArea Area(float x0, float z0, float x1, float z1) {
        return {{x0, 0, z0}, {x1, 0, z0}, {x0, 0, z1}};
    }
    std::vector<std::pair<int32_t, int32_t>> CellsOf(const WorkArea& area) const {
        std::vector<std::pair<int32_t, int32_t>> cells;
        WorkCells::ForEach(area, crops->terrain.get(), crops->gridWidth(),
                           [&](int32_t x, int32_t z) { cells.emplace_back(x, z); });
        return cells;
    }
    // Plants every cell of the area with the kind at the stage (-1: freshly sown, never grown).
    void Plant(const WorkArea& area, CropType kind, int32_t stage) {
        for (const auto& [x, z] : CellsOf(area)) {
            if (stage < 0)
                crops->SetCrops(x, z, Block(1, 1, 1.0f), kind);
            else
                crops->CreateCropObject(x, z, static_cast<float>(stage), kind);
        }
    }
    int32_t StageAt(int32_t x, int32_t z) const {
        const auto info = crops->CropInfoAt(x, z);
        return info ? info->stage : -100;
    }
    // Cells of the area at the stage.
    int CountAt(const WorkArea& area, int32_t stage) const {
        int n = 0;
        for (const auto& [x, z] : CellsOf(area))
            n += StageAt(x, z) == stage;
        return n;
    }
    CropHarvest::Outcome Cut(const WorkArea& area) {
        harvest->OnWorkStep(*header, area);
        return harvest->lastCut();
    }
};

} // namespace fieldtest
