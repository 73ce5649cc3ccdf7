#pragma once
// What a driven vehicle shows on the farm's HUD. The scene controller on "Canvas" is the one
// implementation; vehicles find it through this base so that the vehicle code sits below the farm's
// scene controller instead of beside it (the farm knows its vehicles, a vehicle knows only this).
#include "game/specializations/CropType.h"
#include "platform/core/Component.h"

class VehicleHud : public engine::Component {
public:
    // The fill bar of a harvester tank: shown while a combine is driven.
    virtual void FillVolumeBarShowHide(bool state) = 0;
    // fillVolume of maxCapacity, as a bar and a number.
    virtual void UpdateFillVolume(float fillVolume, float maxCapacity) = 0;
    virtual void UpdateCropIcon(CropType cropType) = 0;
    // Whether the clock says it is night (the lamps of a vehicle entered at night come on).
    virtual bool IsNight() const = 0;
};
