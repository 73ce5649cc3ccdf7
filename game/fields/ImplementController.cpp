#include "game/fields/ImplementController.h"
#include "game/fields/WorkStepListener.h"

#include "game/fields/MathUtil.h"
#include "game/fields/TerrainColors.h"
#include "game/fields/TerrainDatas.h"
#include "game/fillvolume/FillVolumeController.h"
#include "game/specializations/FillTypeTextures.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/VehicleHud.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Check.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelPhysics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <algorithm>

namespace {

// A parked implement's wheels hold it on a slope; a towed one rolls freely unless the tower stands.
constexpr float kFreshMotorTorque = 0.000001f;
constexpr float kFreshBrakeTorque = 500.0f;
constexpr float kParkedBrakeTorque = 800.0f;
constexpr float kStandingBrakeTorque = 10.0f;
// The pitch window SetUpperLowerRot leaves the implement, degrees.
constexpr float kPitchWindow = 0.1f;

VehicleHud* SceneHud() {
    engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
    return canvas ? canvas->GetComponent<VehicleHud>() : nullptr;
}

} // namespace

// ---- properties ----

void ImplementController::SetFillUnit(float value) {
    // Low bound last: a negative capacity or a NaN amount still leaves an empty unit, never a negative one.
    fillUnit = std::max(0.0f, std::min(value, fillUnitCapacity));
    FillUnitChanged();
}

void ImplementController::SetTrailerCropType(CropType value) {
    trailerCropType = value;
    TrailerCropChanged();
}

// ---- engine calls ----

void ImplementController::Awake() {
    body.Reset(GetComponent<engine::Rigidbody>());
    for (const auto& wheel : wheelColliders) {
        if (!wheel) continue;
        wheel->MotorTorque = kFreshMotorTorque;
        wheel->BrakeTorque = kFreshBrakeTorque;
    }
    updateJointRoutine = UpdateJoint();
    if (engine::Rigidbody* rb = body.get()) {
        force = rb->mass() > 0.0f ? requiredHP / rb->mass() * 100.0f : 0.0f;
        forceSave = rb->drag();
    }
}

void ImplementController::Update() {
    if (isAttached) {
        if (TractorController* tower = Tower())
            SetWheelBrakes(tower->VerticalInput() != 0.0f ? 0.0f : kStandingBrakeTorque);
        if (isActive) {
            engine::Rigidbody* rb = body.get();
            for (SpeedRotatingPart& part : speedRotatingParts)
                part.UpdatePart(rb);
            for (AnimationNodes& node : animationNodes)
                node.UpdatePart();
        }
    }
    for (MovingParts& part : movingParts)
        part.UpdateParts();
}

// ---- operations ----

bool ImplementController::CheckForHeight(bool lower, engine::Transform* tractor) {
    // Without a hitch point or a tower there is no height to reach: report the end of travel so the
    // arms do not run on forever.
    FARM_CHECK_OR_RETURN(inputAttacherJoint && tractor, true,
                         "CheckForHeight needs the hitch point and the tower");
    const float h = tractor->InverseTransformPoint(inputAttacherJoint->position()).y;

    bool reached;
    if (minHeight < h && h < maxHeight)
        reached = false;
    else if (lower)
        reached = !(h > maxHeight);
    else
        reached = h >= minHeight;

    const float range = maxHeight - minHeight;
    SetUpperLowerRot(range > 0.0f ? engine::Mathf::Clamp(h - minHeight, 0.0f, range) / range : 0.0f);
    return reached;
}

void ImplementController::SetUpperLowerRot(float time) {
    engine::ConfigurableJoint* j = GetComponent<engine::ConfigurableJoint>();
    if (!j) return; // not hitched (yet): nothing holds the pitch
    _lowAngularXLimit = j->lowAngularXLimit();
    _lowAngularXLimit.limit = lowerRot + engine::Mathf::Clamp01(time) * (upperRot - lowerRot);
    j->SetLowAngularXLimit(_lowAngularXLimit);
    _lowAngularXLimit.limit += kPitchWindow;
    j->SetHighAngularXLimit(_lowAngularXLimit);
}

void ImplementController::MoveSupport() {
    isAttached = !isAttached;
    IsAttachedChanged();
    for (const auto& clip : animations) {
        if (!clip || clip->_anim.animName != WellKnownNames::moveSupportAnimation) continue;
        // A clip that never played (0) goes forward first: legs up on the first attach.
        clip->Play(*this, clip->direct == 1 ? -1 : 1);
    }
    SetWheelBrakes(isAttached ? 0.0f : kParkedBrakeTorque);
}

void ImplementController::StartWork() {
    StartRoutine(updateJointRoutine);
    engine::Rigidbody* rb = body.get();
    for (SpeedRotatingPart& part : speedRotatingParts)
        part.OnLoadSR(rb);
    isActive = true;
    ++workPassGeneration_;
    StartRoutine(UpdateTerrain(false));
    PlayNamed(WellKnownNames::loweringAnimation, 1);
    if (rb) rb->SetDrag(force);
}

void ImplementController::StopWork() {
    isActive = false;
    // Starting a routine that runs already leaves it as it is: still one instance.
    StartRoutine(updateJointRoutine);
    // The work pass sees isActive at its next step and ends there.
    PlayNamed(WellKnownNames::loweringAnimation, -1);
    if (engine::Rigidbody* rb = body.get()) rb->SetDrag(forceSave);
}

int ImplementController::ChangeSeed() {
    if (vehicleType == VehicleType::Planter)
        cropType = CropType::maize;
    else
        cropType = static_cast<int32_t>(cropType) >= static_cast<int32_t>(CropType::barley)
                       ? CropType::wheat
                       : static_cast<CropType>(static_cast<int32_t>(cropType) + 1);
    return static_cast<int>(cropType);
}

void ImplementController::FillUnitChanged() {
    if (isAttached) {
        TractorController* tower = Tower();
        if (tower && tower->isEntered) {
            if (VehicleHud* hud = SceneHud()) {
                hud->UpdateCropIcon(cropType);
                hud->UpdateFillVolume(fillUnit, fillUnitCapacity);
            }
        }
    }
    // Only the load display beside this controller is ours: another one further down the implement
    // belongs to a part with its own controller.
    if (FillVolumeController* load = GetComponent<FillVolumeController>()) {
        if (fillUnit > 0.0f) {
            load->Show();
            load->UpdateFillVolume(fillUnitCapacity > 0.0f ? fillUnit / fillUnitCapacity : 1.0f);
        } else {
            load->Hide();
        }
    }
}

bool ImplementController::ShowsLoadBar() const {
    return vehicleType == VehicleType::Trailer || vehicleType == VehicleType::BaleTrailer ||
           vehicleType == VehicleType::Baler || (FillType == ::FillType::seed && fillUnitCapacity > 0.0f);
}

void ImplementController::TrailerCropChanged() {
    int textureIndex = -1;
    switch (trailerCropType) {
    case CropType::wheat:
    case CropType::barley:
        textureIndex = 0;
        break;
    case CropType::maize:
    case CropType::silage:
        textureIndex = 1;
        break;
    case CropType::noCrop:
    case CropType::sugarBeet:
        break; // no load texture of their own: the load keeps what it shows
    }
    if (textureIndex >= 0) {
        engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas);
        FillTypeTextures* textures = canvas ? canvas->GetComponent<FillTypeTextures>() : nullptr;
        FillVolumeController* load = GetComponent<FillVolumeController>();
        engine::MeshRenderer* renderer =
            load && load->fillVolume ? load->fillVolume->GetComponent<engine::MeshRenderer>() : nullptr;
        if (textures && renderer && static_cast<size_t>(textureIndex) < textures->fillTypeTextures.size())
            if (engine::Material* material = renderer->material())
                material->SetTexture("_MainTex", textures->fillTypeTextures[textureIndex]);
    }
    cropType = trailerCropType;
}

void ImplementController::IsAttachedChanged() {
    if (!isAttached) SetAttachedJoint(nullptr);
    PassAttachedJointToRearHitch();
}

void ImplementController::IsAttachedJointChanged() {
    PassAttachedJointToRearHitch();
    RearHitchStackCheck();
}

// ---- stepped routines ----

engine::Routine ImplementController::UpdateTerrain(bool sow) {
    // Read at the first step, which StartWork runs at once after moving the generation on.
    const uint32_t generation = workPassGeneration_;
    while (isActive && generation == workPassGeneration_) {
        if (attachedJoint && WorkPass::TouchesTerrain(groundReferenceNode.get())) {
            // Only the vehicle the player drives works the field.
            TractorController* tower = Tower();
            if (tower && tower->isEntered) {
                const WorkArea area = WorkPass::WorkAreaOf(start.get(), width.get(), height.get());
                // What the implement does to the crops and straw sees the ground before this step's
                // paint, and may hold the paint back.
                bool paint = !sow && WorkPass::WorksTheSoil(vehicleType);
                if (WorkStepListener* effect = GetComponent<WorkStepListener>())
                    paint = effect->OnWorkStep(*this, area) && paint;
                if (paint) PaintWorkArea(area, terrainLayerIndex, transform()->eulerAngles().y);
            }
        }
        co_await engine::WaitSeconds{WorkPass::stepSeconds};
    }
}

engine::Routine ImplementController::UpdateJoint() {
    joint.Reset(GetComponentInParent<engine::ConfigurableJoint>());
    while (true) {
        engine::ConfigurableJoint* holding = GetComponentInParent<engine::ConfigurableJoint>();
        if (!holding) {
            // Detached: the next StartWork or StopWork after a new attach runs a fresh instance.
            updateJointRoutine = UpdateJoint();
            co_return;
        }
        // A joint replaced between two steps (detached and hitched again at once): follow the new one
        // instead of writing through a dead handle.
        if (!joint) joint.Reset(holding);
        if (inputAttacherJoint && (inputAttacherJoint->CompareTag(ObjectTags::trailerLow) ||
                                   inputAttacherJoint->CompareTag(ObjectTags::trailer)))
            joint->SetAnchor(transform()->InverseTransformPoint(inputAttacherJoint->position()));
        co_await engine::NextFrame{};
    }
}

// ---- the work pass's paint ----

void ImplementController::PaintWorkArea(const WorkArea& area, TerrainPaintType paint, float heading) {
    engine::Terrain* terrain = TerrainDatas::terrain.get();
    engine::Texture2D* field = TerrainDatas::detailMap1.get();
    engine::Texture2D* mask = TerrainDatas::rotMask.get();
    // A scene without the field's textures has no ground to mark.
    if (!terrain || !field || !mask) return;
    const int layer = static_cast<int>(paint);
    FARM_CHECK_OR_RETURN_VOID(layer >= 0 && layer < static_cast<int>(TerrainColors::terrainColors.size()),
                              "an implement's paint layer has no colour");
    // The mask keeps headings on the 11.25 degree table, so one worked strip reads as one direction.
    const float yaw = MathUtil::RoundToNearestAngle(MathUtil::EulerConvertTo180(heading));
    MathUtil::DrawParallelogram(area.start, area.width, area.height, terrain, field, mask,
                                TerrainColors::terrainColors[layer], yaw);
}

// ---- helpers ----

TractorController* ImplementController::Tower() const {
    engine::GameObject* node = attachedJoint.get();
    return node ? node->GetComponent<TractorController>() : nullptr;
}

void ImplementController::SetWheelBrakes(float torque) {
    for (const auto& wheel : wheelColliders)
        if (wheel) wheel->BrakeTorque = torque;
}

void ImplementController::PlayNamed(std::string_view animName, int32_t direction) {
    for (const auto& clip : animations)
        if (clip && clip->_anim.animName == animName) clip->Play(*this, direction);
}

AttacherJoint* ImplementController::RearHitch() const {
    return transform()->root()->gameObject()->GetComponentInChildren<AttacherJoint>();
}

void ImplementController::PassAttachedJointToRearHitch() {
    // A chain that leads back to this implement (two trailers each listing the other) ends here
    // instead of handing the reference round for ever.
    if (handingDown_) return;
    AttacherJoint* rear = RearHitch();
    if (!rear) return;
    handingDown_ = true;
    // A copy: the implements behind pull their own chains together while they pass the reference on.
    const std::vector<engine::Handle<engine::GameObject>> behind = rear->_attachedObjects;
    for (const auto& hitchPoint : behind) {
        engine::GameObject* o = hitchPoint.get();
        if (!o) continue;
        HitchedImplement* next =
            o->transform()->root()->gameObject()->GetComponentInChildren<HitchedImplement>();
        if (!next || next == this) continue;
        next->attachedJoint = attachedJoint;
        next->IsAttachedJointChanged();
    }
    handingDown_ = false;
}

void ImplementController::RearHitchStackCheck() {
    AttacherJoint* rear = RearHitch();
    if (rear && rear->attachedObject) rear->StackCheck();
}
