#include "content/farm/FarmMachines.h"

#include "content/farm/FarmTerrain.h"
#include "content/implements/ImplementTemplates.h"
#include "content/vehicles/CrawlerTractorTemplate.h"
#include "content/vehicles/HarvesterTemplates.h"

#include "game/fields/ImplementController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/Quaternion.h"

using namespace engine;

namespace farming {

const std::vector<FarmMachinePlacement>& FarmMachinePlacements() {
    constexpr float g = kPlateauHeight;
    static const std::vector<FarmMachinePlacement> placements = {
        {"Plough", &PloughTemplate, {-15.0f, g, -12.0f}, 0},
        {"Cultivator", &CultivatorTemplate, {-9.0f, g, -12.0f}, 0},
        {"Planter", &PlanterTemplate, {-3.0f, g, -12.0f}, 0},
        // Past the seed pallet (at x = 3), the end of the row.
        {"BeetDrill", &BeetDrillTemplate, {9.0f, g, -12.0f}, 0},
        // The headers' hitch points stand 2.5 m ahead of the combine's header mount (and of where it
        // would be at the maize header): a short drive forward couples them.
        {"CombineHarvester", &CombineHarvesterTemplate, {-15.0f, g, 16.0f}, 0},
        {"GrainHeader", &GrainHeaderTemplate, {-15.0f, g, 21.75f}, 0},
        {"MaizeHeader", &MaizeHeaderTemplate, {-6.0f, g, 21.75f}, 0},
        {"ForageHarvester", &ForageHarvesterTemplate, {14.0f, g, 18.0f}, 0},
        // North of the lane's fence and clear of a tractor's full-lock circle out of the yard.
        {"TippingTrailer", &TippingTrailerTemplate, {23.3f, g, 16.0f}, 90},
        {"SecondTrailer", &SecondTrailerTemplate, {23.5f, g, 21.5f}, 90},
        {"BaleTrailer", &BaleTrailerTemplate, {22.5f, g, 27.0f}, 90},
        {"Seeder", &SeederTemplate, {24.0f, g, 32.5f}, 90},
        {"Baler", &BalerTemplate, {23.5f, g, 38.5f}, 90},
        // West of the small tractor, facing the same way, clear of the bales and of its way out. Last,
        // so it joins the vehicle list after the harvesters.
        {"CrawlerTractor", &CrawlerTractorTemplate, {-9.0f, g, 1.0f}, 0},
    };
    return placements;
}

void PlaceFarmMachines() {
    for (const FarmMachinePlacement& p : FarmMachinePlacements()) {
        GameObject* root = Instantiate(p.machine(), p.position, Quaternion::Euler(0, p.yaw, 0));
        if (p.name == "SecondTrailer")
            // Half a load left from the last harvest, so the yard shows what a loaded trailer looks like.
            if (auto* ic = root->GetComponent<ImplementController>()) {
                ic->SetTrailerCropType(CropType::wheat);
                ic->SetFillUnit(ic->fillUnitCapacity * 0.5f);
            }
    }
}

} // namespace farming
