#pragma once
// The controller on every implement and trailer: ploughs, cultivators, seeders, planters, combine
// headers, trailers and bale trailers. Towing vehicles, rear hitches and the work controls drive it
// through HitchedImplement (vehicles cannot see the field code); this class owns what happens then:
// the pitch that follows the hitch height, the drawbar anchor that follows a trailer's hitch point,
// work start and stop (lowering clip, working drag, the work pass), the own wheels' brakes, the fill
// unit with its load display, and handing the towing vehicle's node down a chain of trailers.
//
// The template sets everything marked "template"; the code only reads those. Besides its per-frame
// update, the controller runs two stepped routines: UpdateJoint (one instance, kept in
// updateJointRoutine) and one work pass per StartWork (UpdateTerrain).
#include "game/fields/WorkPass.h"
#include "game/specializations/CropType.h"
#include "game/specializations/FillType.h"
#include "game/specializations/TerrainPaintType.h"
#include "game/vehicles/AnimationNodes.h"
#include "game/vehicles/Animations.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/MovingParts.h"
#include "game/vehicles/SpeedRotatingPart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConfigurableJoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Rigidbody;
class WheelPhysics;
} // namespace engine

class AttacherJoint;
class FillVolumeController;
class TractorController;

// Inherited from HitchedImplement, set in the template: vehicleType, CanWork, minHeight, maxHeight,
// maxWorkMagnitude, inputAttacherJoint, topArm; changed while playing: cropType, isActive, isAttached,
// attachedJoint.
class ImplementController : public HitchedImplement {
public:
    std::string implementName; // template: localization key of the display name
    float upperRot = 0.0f;     // template: joint pitch, degrees, at maxHeight
    float lowerRot = 0.0f;     // template: joint pitch, degrees, at minHeight
    TerrainPaintType terrainLayerIndex = TerrainPaintType::Plow; // template: what the work pass paints
    engine::Handle<engine::GameObject> groundReferenceNode; // template: origin of the work pass's ground ray
    engine::Handle<engine::GameObject> start;               // template: work area corner A
    engine::Handle<engine::GameObject> width;               // template: corner along the working width
    engine::Handle<engine::GameObject> height;              // template: corner along the working length
    float requiredHP = 0.0f;                                // template: power demand; sets the working drag
    std::vector<MovingParts> movingParts;                   // template: linkage parts, every frame
    std::vector<std::shared_ptr<Animations>> animations; // template: named clips ("lowering", "moveSupport")
    engine::SoftJointLimit _lowAngularXLimit;            // scratch copy of the hitch joint's pitch limit
    std::vector<engine::Handle<engine::WheelPhysics>> wheelColliders; // template: the implement's own wheels
    std::vector<engine::Handle<engine::GameObject>> wheels; // template: wheel nodes; read by nothing
    engine::Handle<engine::ConfigurableJoint> joint;        // the hitch joint UpdateJoint follows
    engine::Routine updateJointRoutine;                // the one UpdateJoint instance; fresh after it ends
    std::vector<SpeedRotatingPart> speedRotatingParts; // template: roll while working
    std::vector<AnimationNodes> animationNodes;        // template: spin or slide while working
    engine::Handle<engine::Rigidbody> body;            // the own rigid body
    float forceSave = 0.0f;                            // the body's linear drag at creation
    float force = 0.0f;                                // linear drag while working: requiredHP / mass x 100
    std::vector<CropType> allowToWork;                 // template: read by nothing
    CropType trailerCropType = CropType::noCrop;       // behind TrailerCropType: kind of the load
    float fillUnit = 0.0f;                             // behind FillUnit: the load amount
    float fillUnitCapacity = 0.0f;                     // template: capacity of the fill unit
    engine::Handle<engine::GameObject> autoAimTargetNode; // template: read by nothing
    CropType forageTempType = CropType::noCrop;           // template: read by nothing
    ::FillType FillType = ::FillType::empty; // template: what the fill unit holds; read by nothing

    // ---- properties: each setter stores, then runs the handler named after it ----
    float FillUnit() const { return fillUnit; }
    void
    SetFillUnit(float value); // clamped to 0 ... fillUnitCapacity (NaN counts as 0), then FillUnitChanged()
    CropType TrailerCropType() const { return trailerCropType; }
    void SetTrailerCropType(CropType value); // then TrailerCropChanged()
    // IsAttached / SetIsAttached and AttachedJoint / SetAttachedJoint come from HitchedImplement.

    // ---- engine calls ----
    void Awake() override;
    void Update() override;

    // ---- operations ----
    bool CheckForHeight(bool lower, engine::Transform* tractor) override;
    // time 0 holds the implement at lowerRot, 1 at upperRot, in a 0.1 degree window of the own joint.
    void SetUpperLowerRot(float time);
    void MoveSupport() override;
    void StartWork() override;
    void StopWork() override;
    int ChangeSeed() override;
    void FillUnitChanged() override;
    // A trailer's load, a bale trailer's bales, a baler's chamber and a sower's seed show on the load bar.
    bool ShowsLoadBar() const override;
    void TrailerCropChanged();
    void IsAttachedChanged() override;
    void IsAttachedJointChanged() override;

    // ---- stepped routines ----
    // The work pass: every 0.1 s of game time while isActive, a ground ray and (sow false, towed by the
    // vehicle the player drives, on the terrain) a paint of the work area. Ends by itself at the first
    // step after work stops, or after a newer pass has begun.
    engine::Routine UpdateTerrain(bool sow);
    // Keeps a trailer's joint anchor on its drawbar hitch point; replaces itself in updateJointRoutine
    // by a fresh, unstarted instance and ends once no joint holds the implement.
    engine::Routine UpdateJoint();

protected:
    // Where a work pass step marks the ground: the work area, this implement's paint layer and its
    // heading (world Euler Y of the implement, 0 ... 360). Folds the heading into -180 ... 180, snaps it
    // to 11.25 degrees and paints the area into the field-state texture and the rotation mask of
    // TerrainDatas; marks nothing while those are not loaded.
    virtual void PaintWorkArea(const WorkArea& area, TerrainPaintType paint, float heading);

private:
    // The towing vehicle's controller on attachedJoint, if any.
    TractorController* Tower() const;
    void SetWheelBrakes(float torque);
    void PlayNamed(std::string_view animName, int32_t direction);
    // The rear hitch's part of the chain hand-over: every implement chained behind this one gets this
    // attachedJoint and passes it on; then the rear hitch pulls in what hangs behind its trailer.
    void PassAttachedJointToRearHitch();
    void RearHitchStackCheck();
    // The rear hitch anywhere under the implement's root object, if it has one.
    AttacherJoint* RearHitch() const;

    // Moves on with every StartWork, so a pass that outlives a quick stop and restart ends instead of
    // painting beside the new one.
    uint32_t workPassGeneration_ = 0;
    bool handingDown_ = false; // PassAttachedJointToRearHitch is under way
};
