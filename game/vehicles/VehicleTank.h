#pragma once
// A combine harvester's grain tank: the amount and the crop it holds (and the windrow amount), their
// clamping, and what they change on screen: the HUD's fill bar and crop icon while entered, the load
// inside the tank (the vehicle's FillVolumeController), the crop's visible parts and the load's
// texture. The tank's size, its crop parts and the saved content to restore are the template's (or a
// loader's), on the TractorController. A vehicle with tankCapacity 0 has no tank.
#include "game/specializations/CropType.h"
#include "platform/core/Routine.h"

class TractorController;

class VehicleTank {
public:
    struct Settings {
        int grainTexture = 0; // the entry of the fill textures that wheat and barley show
        int maizeTexture = 1; // ... and maize
    };

    explicit VehicleTank(TractorController& tc);
    VehicleTank(TractorController& tc, Settings settings);

    float CurrentFillUnit() const { return currentFillUnit; }
    // Clamps to 0 ... tankCapacity, then CurrentFillUnitChanged().
    void SetCurrentFillUnit(float value);
    CropType CurrentCrop() const { return currentCrop; }
    // Stores, then CurrentCropChanged().
    void SetCurrentCrop(CropType value);
    float TempWindrow() const { return tempWindrow; }
    // Clamps to 0 ... the largest float.
    void SetTempWindrow(float value);

    void CurrentFillUnitChanged();
    void CurrentCropChanged();
    // The saved content at start-up: the amount first (so an empty tank resets the crop), then the crop.
    void RestoreTank();
    // What entering a harvester shows of its tank: the level, the crop icon and the fill bar.
    void ShowTankOnHud();

    const Settings& settings() const { return settings_; }
    // Tuning a vehicle may change from its template; read at each step.
    Settings& settings() { return settings_; }

private:
    // The load's texture for the tank's crop; grain and maize only.
    void UpdateLoadTexture();

    TractorController& tc;
    Settings settings_;

    CropType currentCrop = CropType::noCrop;
    float currentFillUnit = 0.0f;
    float tempWindrow = 0.0f;
    engine::Routine createStraw; // kept for the straw a harvest will leave; nothing starts it yet
};
