// A combine harvester's grain tank: its amount and crop, and what they change on screen (the HUD's
// fill bar and crop icon, the load inside the tank, the crop's visible parts and the load's texture).
// A vehicle with tankCapacity 0 has no tank: its crop changes show nothing.
#include "game/vehicles/TractorController.h"

#include "game/fillvolume/FillVolumeController.h"
#include "game/specializations/FillTypeTextures.h"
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

void TractorController::SetCurrentFillUnit(float value) {
    currentFillUnit = ClampDroppingNaN(value, 0.0f, tankCapacity);
    CurrentFillUnitChanged();
}

void TractorController::CurrentFillUnitChanged() {
    if (isEntered && gameController) gameController->UpdateFillVolume(currentFillUnit, tankCapacity);
    if (currentFillUnit == 0.0f) {
        currentCrop = CropType::noCrop;
        CurrentCropChanged();
    }
    // The load inside the tank follows the amount whether or not anyone is watching the HUD.
    if (auto* load = GetComponent<FillVolumeController>()) {
        if (currentFillUnit > 0.0f) {
            load->Show();
            load->UpdateFillVolume(currentFillUnit / tankCapacity);
        } else {
            load->Hide();
        }
    }
}

void TractorController::SetCurrentCrop(CropType value) {
    currentCrop = value;
    CurrentCropChanged();
}

void TractorController::CurrentCropChanged() {
    if (tankCapacity == 0.0f) return;
    auto show = [this](size_t i, bool on) {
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
    if (gameController) gameController->UpdateCropIcon(currentCrop);
    UpdateLoadTexture();
}

void TractorController::UpdateLoadTexture() {
    int entry;
    if (IsGrain(currentCrop))
        entry = 0;
    else if (currentCrop == CropType::maize)
        entry = 1;
    else
        return;
    auto* load = GetComponent<FillVolumeController>();
    if (!load) {
        // Content fault: a tank without its load display. The crop still counts; only the look is lost.
        engine::Log::WarnOnce("TractorController.tankLoad",
                              engine::Str("TractorController on '", gameObject()->name(),
                                          "': a tank without a FillVolumeController keeps its load texture"));
        return;
    }
    engine::GameObject* heap = load->fillVolume.get();
    auto* renderer = heap ? heap->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    // The textures sit beside the scene controller on "Canvas".
    auto* textures = gameController ? gameController->GetComponent<FillTypeTextures>() : nullptr;
    if (!textures || textures->fillTypeTextures.size() <= static_cast<size_t>(entry)) return;
    if (engine::Material* m = renderer->material())
        m->SetTexture("_MainTex", textures->fillTypeTextures[entry]);
}

void TractorController::SetTempWindrow(float value) {
    tempWindrow = ClampDroppingNaN(value, 0.0f, std::numeric_limits<float>::max());
}

void TractorController::RestoreTank() {
    currentFillUnit = ClampDroppingNaN(fillUnitFromSave, 0.0f, tankCapacity);
    CurrentFillUnitChanged();
    currentCrop = cropTypeFromSave;
    CurrentCropChanged();
}

void TractorController::ShowTankOnHud() {
    if (!gameController) return;
    gameController->UpdateFillVolume(currentFillUnit, tankCapacity);
    gameController->UpdateCropIcon(currentCrop);
    gameController->FillVolumeBarShowHide(true);
}
