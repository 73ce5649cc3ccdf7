#pragma once
// What a driven vehicle shows on the farm's HUD. The scene controller on "Canvas" is the one
// implementation; vehicles find it through this base so that the vehicle code sits below the farm's
// scene controller instead of beside it (the farm knows its vehicles, a vehicle knows only this).
//
// The attach offer lives here too: a hitch search of a vehicle or of a rear hitch places its own Attach
// operation as the offer, and withdraws it again through DelegateCheck, which only ever clears that
// same search's offer.
#include "game/specializations/CropType.h"
#include "game/specializations/MethodDelegate.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

class TractorController;

class VehicleHud : public engine::Component {
public:
    // The fill bar of a harvester tank or a towed trailer.
    virtual void FillVolumeBarShowHide(bool state) = 0;
    // fillVolume of maxCapacity, as a bar and a number.
    virtual void UpdateFillVolume(float fillVolume, float maxCapacity) = 0;
    virtual void UpdateCropIcon(CropType cropType) = 0;
    // Whether the clock says it is night (the lamps of a vehicle entered at night come on).
    virtual bool IsNight() const = 0;

    // ---- attach offer ----
    // The pending attach action, or none.
    virtual const MethodDelegate& AttachDelegate() const = 0;
    virtual void SetAttachDelegate(const MethodDelegate& m) = 0;
    // With isActive false, clears the offer only when it is m (same target, same operation). By
    // reference: a search asks every half second, and a copied action would cost an allocation each time.
    virtual void DelegateCheck(const MethodDelegate& m, bool isActive) = 0;

    // ---- work read-outs of the hitched implement ----
    // The seed kind a hitched seeder sows.
    virtual void UpdateSeedIcon(CropType cropType) = 0;
    // Whether the work button shows the active implement as working.
    virtual bool WorkButtonChecked() const = 0;
    virtual void SetWorkButtonChecked(bool value) = 0;
    // Tints the work icon after WorkButtonChecked changed.
    virtual void UpdateWorkIcon() = 0;
    // The hitch sound, once, at a world position.
    virtual void PlayAttachSound(engine::Vector3 position) = 0;

    // ---- the driven chain ----
    // The active vehicle, or null while none is valid: a rear hitch offers only while its own object
    // is in that vehicle's hitch chain. Not pure, so a HUD without vehicles need not answer.
    virtual TractorController* ActiveTractor() const { return nullptr; }
};
