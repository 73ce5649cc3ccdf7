#include "game/vehicles/VehicleTank.h"

#include "game/fillvolume/FillVolumeController.h"
#include "game/specializations/FillTypeTextures.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <cmath>
#include <limits>

namespace {

// fmax and fmin drop a NaN operand, so a NaN amount lands on the lower bound instead of slipping past
// the comparisons of a plain clamp and reaching the HUD and the mesh cutter.
float ClampDroppingNaN(float v, float lo, float hi) {
    return std::fmin(std::fmax(v, lo), hi);
}

bool IsGrain(CropType crop) {
    return crop == CropType::wheat || crop == CropType::barley;
}

} // namespace

VehicleTank::VehicleTank(TractorController& tc) : VehicleTank(tc, Settings{}) {}
VehicleTank::VehicleTank(TractorController& tc, Settings settings) : tc(tc), settings_(settings) {}

void VehicleTank::SetCurrentFillUnit(float value) {
    currentFillUnit = ClampDroppingNaN(value, 0.0f, tc.tankCapacity);
    CurrentFillUnitChanged();
}

void VehicleTank::CurrentFillUnitChanged() {
    VehicleHud* hud = tc.presentation().Hud();
    if (tc.isEntered && hud) hud->UpdateFillVolume(currentFillUnit, tc.tankCapacity);
    if (currentFillUnit == 0.0f) {
        currentCrop = CropType::noCrop;
        CurrentCropChanged();
    }
    // The load inside the tank follows the amount whether or not anyone is watching the HUD.
    if (auto* load = tc.GetComponent<FillVolumeController>()) {
        if (currentFillUnit > 0.0f) {
            load->Show();
            load->UpdateFillVolume(currentFillUnit / tc.tankCapacity);
        } else {
            load->Hide();
        }
    }
}

void VehicleTank::SetCurrentCrop(CropType value) {
    currentCrop = value;
    CurrentCropChanged();
}

void VehicleTank::CurrentCropChanged() {
    if (tc.tankCapacity == 0.0f) return;
    const auto& harvestParts = tc.harvestParts;
    auto show = [&harvestParts](size_t i, bool on) {
        if (i < harvestParts.size() && harvestParts[i]) harvestParts[i]->SetActive(on);
    };
    // Grain and maize need different parts (reel, corn dividers); root and grass crops keep whatever
    // is fitted.
    const bool grain = IsGrain(currentCrop);
    const bool tall = currentCrop == CropType::maize || currentCrop == CropType::noCrop;
    if (harvestParts.size() >= 2) {
        if (grain) {
            show(0, true);
            show(1, false);
        }
        if (tall) {
            show(1, true);
            show(0, false);
        }
    } else if (harvestParts.size() == 1) {
        if (grain) show(0, false);
        if (tall) show(0, true);
    }
    if (VehicleHud* hud = tc.presentation().Hud()) hud->UpdateCropIcon(currentCrop);
    UpdateLoadTexture();
}

void VehicleTank::UpdateLoadTexture() {
    int entry;
    if (IsGrain(currentCrop))
        entry = settings_.grainTexture;
    else if (currentCrop == CropType::maize)
        entry = settings_.maizeTexture;
    else
        return;
    auto* load = tc.GetComponent<FillVolumeController>();
    if (!load) {
        // Content fault: a tank without its load display. The crop still counts; only the look is lost.
        engine::Log::WarnOnce("TractorController.tankLoad",
                              engine::Str("TractorController on '", tc.gameObject()->name(),
                                          "': a tank without a FillVolumeController keeps its load texture"));
        return;
    }
    engine::GameObject* heap = load->fillVolume.get();
    auto* renderer = heap ? heap->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    // The textures sit beside the scene controller on "Canvas".
    VehicleHud* hud = tc.presentation().Hud();
    auto* textures = hud ? hud->GetComponent<FillTypeTextures>() : nullptr;
    if (entry < 0 || !textures || textures->fillTypeTextures.size() <= static_cast<size_t>(entry)) return;
    if (engine::Material* m = renderer->material())
        m->SetTexture("_MainTex", textures->fillTypeTextures[static_cast<size_t>(entry)]);
}

void VehicleTank::SetTempWindrow(float value) {
    tempWindrow = ClampDroppingNaN(value, 0.0f, std::numeric_limits<float>::max());
}

void VehicleTank::RestoreTank() {
    currentFillUnit = ClampDroppingNaN(tc.fillUnitFromSave, 0.0f, tc.tankCapacity);
    CurrentFillUnitChanged();
    currentCrop = tc.cropTypeFromSave;
    CurrentCropChanged();
}

void VehicleTank::ShowTankOnHud() {
    VehicleHud* hud = tc.presentation().Hud();
    if (!hud) return;
    hud->UpdateFillVolume(currentFillUnit, tc.tankCapacity);
    hud->UpdateCropIcon(currentCrop);
    hud->FillVolumeBarShowHide(true);
}
