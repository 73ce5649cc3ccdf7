#pragma once
// The controller of every driven vehicle (tractor, combine harvester, forage harvester). The scene
// controller picks the active vehicle, calls EnterTractor / ExitTractor and writes the drive inputs;
// everything per frame and per physics step runs only while the player sits in this vehicle
// (isEntered). It is the vehicle's front: it holds what the template sets and what others read or set
// while playing, runs each callback's steps in a fixed order, and forwards every named operation to
// the unit of its concern: VehicleDrive (torque, brakes, speed cap, wheels), VehicleCameras,
// VehicleHitch (searches, coupling, the hitched-objects list), VehicleArms (the rear hitch lift),
// VehicleTank (a harvester's grain tank) and VehiclePresentation (sound, smoke, lamps, gauges, HUD).
#include "game/specializations/MethodDelegate.h"
#include "game/specializations/MotorDataListener.h"
#include "game/specializations/VehicleHud.h"
#include "game/vehicles/AnimationNodes.h"
#include "game/specializations/CropType.h"
#include "game/vehicles/MovingParts.h"
#include "game/specializations/SteeringType.h"
#include "game/specializations/VehicleType.h"
#include "game/vehicles/VehicleArms.h"
#include "game/vehicles/VehicleCameras.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleHitch.h"
#include "game/vehicles/VehiclePresentation.h"
#include "game/vehicles/VehicleTank.h"
#include "game/vehicles/Wheels.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class ConfigurableJoint;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
} // namespace engine

class TopArmController;

class TractorController : public engine::Component, public MotorDataListener {
public:
    // ======== Set in the template; the code reads them and never writes them =
    VehicleType vehicleType = VehicleType::Tractor; // decides the hitch search
    std::vector<Wheels> wheels;                     // in update order
    ::SteeringType SteeringType = ::SteeringType::Tricycle;
    float maxSteeringAngle = 0.0f;                              // degrees, at full steering input
    std::vector<engine::Handle<engine::Rigidbody>> rigidbodies; // [0] is the main body
    std::vector<engine::Handle<engine::Transform>> cameras;     // [0] outdoor, [1] indoor
    // Its grandparent must be this component's own object, the vehicle's root: the target follows that
    // node's rotation relative to the vehicle's parent, which is the heading only for the root.
    engine::Handle<engine::Transform> outdoorCameraTarget;
    float cameraMinDistance = 0.0f;
    float cameraMaxDistance = 0.0f;
    engine::Handle<engine::AudioSource> startAudio;
    engine::Handle<engine::AudioSource> stopAudio;
    engine::Handle<engine::AudioSource> idleAudio;
    engine::Handle<engine::AudioSource> loadAudio;
    std::vector<MovingParts> movingParts;
    engine::Handle<engine::Transform> exitPoint; // where the player climbs out
    engine::Handle<engine::ConfigurableJoint> articulatedJoint;
    engine::Handle<engine::Transform> steeringWheel;
    engine::Handle<engine::Transform> exhaustFlap;
    float exhaustFlapMaxRot = 0.0f; // degrees
    std::vector<engine::Handle<engine::GameObject>> lights;
    std::vector<engine::Handle<engine::MeshRenderer>> lightsSellfulum;
    std::vector<engine::Handle<engine::MeshRenderer>> brakeLights;
    engine::Handle<engine::ParticleSystem> exhaustEffect;
    engine::Handle<TopArmController> topArm;
    engine::Handle<engine::Transform> needleRpm;
    float needleRpmMaxRot = 0.0f; // degrees at the speed cap
    std::vector<AnimationNodes> motorAnimationNodes;
    engine::Handle<engine::Transform> attacherJointLow;
    engine::Handle<engine::Transform> attacherJointBack;
    engine::Handle<engine::Transform> attacherJointBackRotNode;
    engine::Handle<engine::Transform> BottomArmBack;
    float BottomBackMinRot = 0.0f; // degrees, either order
    float BottomBackMaxRot = 0.0f;
    float tankCapacity = 0.0f; // 0 without a tank
    std::vector<engine::Handle<engine::Transform>> workAreas;
    std::vector<engine::Handle<engine::GameObject>> harvestParts;
    std::vector<engine::Handle<engine::GameObject>> strawParts;
    // Set by a loader before start-up.
    float fillUnitFromSave = 0.0f;
    CropType cropTypeFromSave = CropType::noCrop;

    // ======== Changed while playing, and read or set from outside =
    bool isEntered = false;    // by EnterTractor / ExitTractor
    float maxMagnitude = 0.0f; // the speed cap of the moment: the motor's, an implement's at work
    std::vector<engine::Handle<engine::GameObject>> attachedObjects; // hitch points, direct one first
    engine::Handle<engine::GameObject> readyObjectToAttach;
    bool backBottomArmLower = false;
    int activeAttachedObject = 0;
    float kph = 0.0f; // displayed speed, whole numbers
    float distanceBetweenTractorAndCamera = 0.0f;
    int activeCam = 0; // 0 outdoor, 1 indoor

    // ---- properties ----
    float VerticalInput() const { return drive_.verticalInput; }
    void SetVerticalInput(float v) { drive_.verticalInput = v; }
    float HorizontalInput() const { return drive_.horizontalInput; }
    void SetHorizontalInput(float v) { drive_.horizontalInput = v; }
    float CurrentTorque() const { return drive_.currentTorque; }
    void SetCurrentTorque(float v) { drive_.currentTorque = v; }
    float CurrentBrakeTorque() const { return drive_.currentBrakeTorque; }
    void SetCurrentBrakeTorque(float v) { drive_.currentBrakeTorque = v; }
    float Kph() const { return kph; }
    float VerticalInputMagnitude() const { return drive_.verticalInputMagnitude; }
    void SetVerticalInputMagnitude(float v) { drive_.verticalInputMagnitude = v; }
    int ActiveAttachedObject() const { return activeAttachedObject; }
    // Wraps, then ActiveAttachedObjectChanged().
    void SetActiveAttachedObject(int value) { hitch_.SetActiveAttachedObject(value); }
    float CurrentFillUnit() const { return tank_.CurrentFillUnit(); }
    // Clamps to 0 ... tankCapacity, then CurrentFillUnitChanged().
    void SetCurrentFillUnit(float value) { tank_.SetCurrentFillUnit(value); }
    CropType CurrentCrop() const { return tank_.CurrentCrop(); }
    // Stores, then CurrentCropChanged().
    void SetCurrentCrop(CropType value) { tank_.SetCurrentCrop(value); }
    float TempWindrow() const { return tank_.TempWindrow(); }
    // Clamps to 0 ... largest float.
    void SetTempWindrow(float value) { tank_.SetTempWindrow(value); }
    // The motor's own speed cap, which work lowers maxMagnitude from.
    float SaveMaxMagnitude() const { return drive_.SaveMaxMagnitude(); }

    // ---- the units: each concern's behaviour and state ----
    VehicleDrive& drive() { return drive_; }
    const VehicleDrive& drive() const { return drive_; }
    VehicleCameras& vehicleCameras() { return cameras_; }
    const VehicleCameras& vehicleCameras() const { return cameras_; }
    VehicleHitch& hitch() { return hitch_; }
    const VehicleHitch& hitch() const { return hitch_; }
    VehicleArms& arms() { return arms_; }
    const VehicleArms& arms() const { return arms_; }
    VehicleTank& tank() { return tank_; }
    const VehicleTank& tank() const { return tank_; }
    VehiclePresentation& presentation() { return presentation_; }
    const VehiclePresentation& presentation() const { return presentation_; }

    // ---- engine calls: each runs the units' steps in the vehicle's fixed order ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // ---- drive ----
    void UpdateMotorData() override { drive_.UpdateMotorData(); }
    void CalculateTorqueDivider() { drive_.CalculateTorqueDivider(); }
    void CalculateTorque() { drive_.CalculateTorque(); }
    void ManageBrake() { drive_.ManageBrake(); }
    void ResetWheelTorque() { drive_.ResetWheelTorque(); }

    // ---- cameras ----
    void ControlCameras() { cameras_.ControlCameras(); }
    void CameraControlAndZoom(engine::Touch touch) { cameras_.CameraControlAndZoom(touch); }
    void CameraControlAndZoom(engine::Touch touch1, engine::Touch touch2) {
        cameras_.CameraControlAndZoom(touch1, touch2);
    }
    void CameraCollisionTranslate() { cameras_.CameraCollisionTranslate(); }
    void ChangeCamera() { cameras_.ChangeCamera(); }

    // ---- presentation ----
    void EnterTractor();
    void ExitTractor();
    void TurnONOFFLights(bool state) { presentation_.TurnONOFFLights(state); }
    void SoundUpdate() { presentation_.SoundUpdate(); }
    void UpdateGauges() { presentation_.UpdateGauges(); }
    engine::Color SetExhaustColor() { return presentation_.SetExhaustColor(); }
    void PlayOtherAudios() { presentation_.PlayOtherAudios(); }
    engine::Routine SteeringWheelUpdate() { return presentation_.SteeringWheelUpdate(); }
    engine::Routine ExhaustFlapUpdate() { return presentation_.ExhaustFlapUpdate(); }
    engine::Routine WaitForAudioSource(engine::Handle<engine::AudioSource> audioSource) {
        return presentation_.WaitForAudioSource(audioSource);
    }

    // ---- hitch ----
    // Hitches readyObjectToAttach; with none offered (or one already hitched) the vehicle's side of
    // unhitching the active object. The attach button reaches it through the scene controller's offer.
    void Attach() { hitch_.Attach(); }
    engine::Routine CheckForAttach() { return hitch_.CheckForAttach(); }
    engine::Routine SmoothAttach(engine::Handle<engine::ConfigurableJoint> joint,
                                 engine::Handle<engine::Transform> attacherJoint, bool isImplement) {
        return hitch_.SmoothAttach(joint, attacherJoint, isImplement);
    }
    engine::Routine FixedSmoothAttach(engine::Handle<engine::ConfigurableJoint> joint,
                                      engine::Handle<engine::Transform> attacherJoint,
                                      engine::Handle<engine::Transform> inputAttacher, bool isImplement) {
        return hitch_.FixedSmoothAttach(joint, attacherJoint, inputAttacher, isImplement);
    }
    void ActiveAttachedObjectChanged() { hitch_.ActiveAttachedObjectChanged(); }
    // Restores the hitch state of a saved vehicle before its start-up.
    void OnPreLoad();
    void ResetBottomArmBack() { arms_.ResetBottomArmBack(); }

    // ---- rear hitch lift and work ----
    void LowerBackBottomArms() { arms_.LowerBackBottomArms(); }
    void TrailedImplementStartStop() { arms_.TrailedImplementStartStop(); }
    void UpdateJoints() { arms_.UpdateJoints(); }

    // ---- tank ----
    void CurrentFillUnitChanged() { tank_.CurrentFillUnitChanged(); }
    void CurrentCropChanged() { tank_.CurrentCropChanged(); }

    // The main body (rigidbodies[0]) or null.
    engine::Rigidbody* MainBody() const;

private:
    // Declared in this order, so each unit is there before the next one is built (none uses another
    // while being built).
    VehicleDrive drive_{*this};
    VehicleCameras cameras_{*this};
    VehicleHitch hitch_{*this};
    VehicleArms arms_{*this};
    VehicleTank tank_{*this};
    VehiclePresentation presentation_{*this};
};
