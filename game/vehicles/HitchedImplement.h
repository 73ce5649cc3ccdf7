#pragma once
// What a towing vehicle and a rear hitch need of an implement or trailer, without knowing the field
// code that works the ground: the implement controller (game/fields) derives from this and owns the
// behaviour; vehicles, rear hitches and the work controls of the vehicles layer see only this face.
// Data members carry the implement controller's own field names, set in the implement's template.
#include "game/specializations/CropType.h"
#include "game/specializations/VehicleType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class HitchedImplement : public engine::Component {
public:
    // ---- set in the template ----
    VehicleType vehicleType = VehicleType::Plow;
    bool CanWork = true;           // the work button is offered
    float minHeight = 0.0f;        // hitch height, metres in the tower's frame, fully lowered
    float maxHeight = 0.0f;        // ... fully raised; above minHeight
    float maxWorkMagnitude = 0.0f; // the tower's speed cap while this works, m/s
    engine::Handle<engine::GameObject>
        inputAttacherJoint; // own hitch point ("implement", "cutter", "trailer", "trailerLow")
    engine::Handle<engine::GameObject> topArm; // what the tower's top link follows; may be empty

    // ---- changed while playing ----
    CropType cropType = CropType::noCrop; // seed kind of a seeder or planter; the crop icon's kind
    bool isActive = false;                // working

    bool IsAttached() const { return isAttached; }
    void SetIsAttached(bool value) {
        isAttached = value;
        IsAttachedChanged();
    }
    // The node of the towing vehicle at the head of the chain (the object with its TractorController).
    engine::GameObject* AttachedJoint() const { return attachedJoint.get(); }
    void SetAttachedJoint(engine::GameObject* value) {
        attachedJoint.Reset(value);
        IsAttachedJointChanged();
    }

    // True once the hitch point, as a height in `tractor`'s frame, has reached the end of its travel in
    // the moving direction; also tilts the implement by that height.
    virtual bool CheckForHeight(bool lower, engine::Transform* tractor) = 0;
    // Support legs up on attach, down on detach; wheel brakes for the new state.
    virtual void MoveSupport() = 0;
    virtual void StartWork() = 0;
    virtual void StopWork() = 0;
    // The new seed kind; a planter always sows maize.
    virtual int ChangeSeed() = 0;
    // Refreshes the HUD (while towed by the entered vehicle) and the load display.
    virtual void FillUnitChanged() = 0;
    // Whether the HUD's load bar shows this object's fill unit while it is the active hitched object: a
    // trailer's load, a sower's seed.
    virtual bool ShowsLoadBar() const { return vehicleType == VehicleType::Trailer; }
    virtual void IsAttachedChanged() = 0;
    virtual void IsAttachedJointChanged() = 0;

    // Set directly by a rear hitch, which then calls IsAttachedJointChanged() itself.
    engine::Handle<engine::GameObject> attachedJoint;

protected:
    bool isAttached = false;
};
