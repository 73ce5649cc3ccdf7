#pragma once
// The controller of every driven vehicle (tractor, combine harvester, forage harvester): drive model
// and wheels, cameras, engine sound, gauges, lamps and exhaust. The scene controller picks the active
// vehicle, calls EnterTractor / ExitTractor and writes the drive inputs; everything per frame and per
// physics step runs only while the player sits in this vehicle (isEntered).
#include "game/specializations/MethodDelegate.h"
#include "game/specializations/MotorDataListener.h"
#include "game/specializations/VehicleHud.h"
#include "game/vehicles/AnimationNodes.h"
#include "game/specializations/CropType.h"
#include "game/vehicles/MovingParts.h"
#include "game/specializations/SteeringType.h"
#include "game/specializations/VehicleType.h"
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
    VehicleType vehicleType = VehicleType::Tractor;                 // decides the hitch search
    std::vector<Wheels> wheels;                                     // in update order
    ::SteeringType SteeringType = ::SteeringType::Tricycle;
    float maxSteeringAngle = 0.0f;                                  // degrees, at full steering input
    std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;     // [0] is the main body
    std::vector<engine::Handle<engine::Transform>> cameras;         // [0] outdoor, [1] indoor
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
    engine::Handle<engine::Transform> exitPoint;                    // where the player climbs out
    engine::Handle<engine::ConfigurableJoint> articulatedJoint;
    engine::Handle<engine::Transform> steeringWheel;
    engine::Handle<engine::Transform> exhaustFlap;
    float exhaustFlapMaxRot = 0.0f;                                 // degrees
    std::vector<engine::Handle<engine::GameObject>> lights;
    std::vector<engine::Handle<engine::MeshRenderer>> lightsSellfulum;
    std::vector<engine::Handle<engine::MeshRenderer>> brakeLights;
    engine::Handle<engine::ParticleSystem> exhaustEffect;
    engine::Handle<TopArmController> topArm;
    engine::Handle<engine::Transform> needleRpm;
    float needleRpmMaxRot = 0.0f;                                   // degrees at the speed cap
    std::vector<AnimationNodes> motorAnimationNodes;
    engine::Handle<engine::Transform> attacherJointLow;
    engine::Handle<engine::Transform> attacherJointBack;
    engine::Handle<engine::Transform> attacherJointBackRotNode;
    engine::Handle<engine::Transform> BottomArmBack;
    float BottomBackMinRot = 0.0f;                                  // degrees, either order
    float BottomBackMaxRot = 0.0f;
    float tankCapacity = 0.0f;                                      // 0 without a tank
    std::vector<engine::Handle<engine::Transform>> workAreas;
    std::vector<engine::Handle<engine::GameObject>> harvestParts;
    std::vector<engine::Handle<engine::GameObject>> strawParts;
    // Set by a loader before start-up.
    float fillUnitFromSave = 0.0f;
    CropType cropTypeFromSave = CropType::noCrop;

    // ======== Changed while playing, and read or set from outside =
    bool isEntered = false;                                         // by EnterTractor / ExitTractor
    float maxMagnitude = 0.0f;          // the speed cap of the moment: the motor's, an implement's at work
    std::vector<engine::Handle<engine::GameObject>> attachedObjects;  // hitch points, direct one first
    engine::Handle<engine::GameObject> readyObjectToAttach;
    bool backBottomArmLower = false;
    int activeAttachedObject = 0;
    float kph = 0.0f;                                               // displayed speed, whole numbers
    float distanceBetweenTractorAndCamera = 0.0f;
    int activeCam = 0;                                              // 0 outdoor, 1 indoor

    // ---- properties ----
    float VerticalInput() const { return verticalInput; }
    void SetVerticalInput(float v) { verticalInput = v; }
    float HorizontalInput() const { return horizontalInput; }
    void SetHorizontalInput(float v) { horizontalInput = v; }
    float CurrentTorque() const { return currentTorque; }
    void SetCurrentTorque(float v) { currentTorque = v; }
    float CurrentBrakeTorque() const { return currentBrakeTorque; }
    void SetCurrentBrakeTorque(float v) { currentBrakeTorque = v; }
    float Kph() const { return kph; }
    float VerticalInputMagnitude() const { return verticalInputMagnitude; }
    void SetVerticalInputMagnitude(float v) { verticalInputMagnitude = v; }
    int ActiveAttachedObject() const { return activeAttachedObject; }
    void SetActiveAttachedObject(int value);   // wraps, then ActiveAttachedObjectChanged()
    float CurrentFillUnit() const { return currentFillUnit; }
    void SetCurrentFillUnit(float value);      // clamps to 0 ... tankCapacity, then CurrentFillUnitChanged()
    CropType CurrentCrop() const { return currentCrop; }
    void SetCurrentCrop(CropType value);       // stores, then CurrentCropChanged()
    float TempWindrow() const { return tempWindrow; }
    void SetTempWindrow(float value);          // clamps to 0 ... largest float

    // ---- read-only views of the state below ----
    VehicleHud* Hud() const { return gameController.get(); }
    engine::Transform* OutdoorCameraTargetObject() const { return outdoorCameraTargetObject.get(); }
    int Hp() const { return hp; }
    float AccelerateSpeed() const { return accelerateSpeed; }
    float MinMagnitude() const { return minMagnitude; }
    float BrakeTorque() const { return brakeTorque; }
    float MaxTorque() const { return maxTorque; }
    float MinTorque() const { return minTorque; }
    float SaveMaxMagnitude() const { return saveMaxMagnitude; }
    int Is4WD() const { return is4WD; }
    bool IsBrake() const { return isBrake; }
    float TractorDirection() const { return tractorDirection; }
    float ColorCode() const { return colorCode; }
    float PitchStep() const { return y; }
    bool UpdatingJoints() const { return updateJoints; }
    float RotationAmount() const { return rotationAmount; }
    float BottomArmMinRot() const { return bottomArmMinRot; }
    float BottomArmMaxRot() const { return bottomArmMaxRot; }
    const std::vector<engine::Handle<engine::ConfigurableJoint>>& BottomAttacherJoints() const {
        return bottomAttacherJoints;
    }
    const engine::Routine& AttachRoutine() const { return attachRoutine; }

    // ---- engine calls ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // ---- drive ----
    void UpdateMotorData() override;
    void CalculateTorqueDivider();
    void CalculateTorque();
    void ManageBrake();
    void ResetWheelTorque();

    // ---- cameras ----
    void ControlCameras();
    void CameraControlAndZoom(engine::Touch touch);
    void CameraControlAndZoom(engine::Touch touch1, engine::Touch touch2);
    void CameraCollisionTranslate();
    void ChangeCamera();

    // ---- presentation ----
    void EnterTractor();
    void ExitTractor();
    void TurnONOFFLights(bool state);
    void SoundUpdate();
    void UpdateGauges();
    engine::Color SetExhaustColor();
    void PlayOtherAudios();
    engine::Routine SteeringWheelUpdate();
    engine::Routine ExhaustFlapUpdate();
    engine::Routine WaitForAudioSource(engine::Handle<engine::AudioSource> audioSource);

    // ---- hitch ----
    // Hitches readyObjectToAttach; with none offered (or one already hitched) the vehicle's side of
    // unhitching the active object. The attach button reaches it through the scene controller's offer.
    void Attach();
    // The attach search: every 0.5 s while entered, offers a hitch point in reach of the vehicle's hitch.
    engine::Routine CheckForAttach();
    // Blends a drawbar coupling's connected anchor onto attacherJoint over about half a second.
    engine::Routine SmoothAttach(engine::Handle<engine::ConfigurableJoint> joint,
                                 engine::Handle<engine::Transform> attacherJoint, bool isImplement);
    // Moves a kinematic mounted implement until inputAttacher sits on attacherJoint, then couples it.
    engine::Routine FixedSmoothAttach(engine::Handle<engine::ConfigurableJoint> joint,
                                      engine::Handle<engine::Transform> attacherJoint,
                                      engine::Handle<engine::Transform> inputAttacher, bool isImplement);
    void ActiveAttachedObjectChanged();
    // Restores the hitch state of a saved vehicle before its start-up.
    void OnPreLoad();
    // Bottom arms back at rest and idle at once, the speed cap back to the motor's.
    void ResetBottomArmBack();

    // ---- rear hitch lift and work ----
    // Toggles a mounted implement or header between lowered-and-working and raised-and-idle.
    void LowerBackBottomArms();
    // Toggles work of a trailed implement; no arm moves.
    void TrailedImplementStartStop();
    // One frame of bottom arm travel.
    void UpdateJoints();

    // ---- tank (filled in with the harvester) ----
    void CurrentFillUnitChanged();
    void CurrentCropChanged();

    // The main body (rigidbodies[0]) or null.
    engine::Rigidbody* MainBody() const;

private:
    // ======== Computed at start-up (the motor data again whenever the motor variant changes) =
    engine::Handle<VehicleHud> gameController;                      // found through "Canvas"
    engine::Handle<engine::Transform> outdoorCameraTargetObject;    // the camera target's grandparent
    int hp = 0;
    float accelerateSpeed = 0.0f;
    float minMagnitude = 0.0f;
    float brakeTorque = 0.0f;
    float maxTorque = 0.0f;                                         // 200 x hp
    float minTorque = 0.0f;                                         // -150 x hp
    float saveMaxMagnitude = 0.0f;                                  // the motor's own speed cap
    engine::Quaternion BottomBackStartRot{};
    int is4WD = 0;                                                  // torque divider of the layout
    engine::Vector3 cameraStartPos{0, 0, 0};
    engine::Quaternion outdoorCamStartRot{};
    engine::Quaternion indoorCamStartRot{};
    engine::Handle<engine::ParticleSystem> exhaustEffectMain;
    engine::Routine attachRoutine;
    float bottomArmMinRot = 0.0f;
    float bottomArmMaxRot = 0.0f;

    // ======== Changed every frame or step, inside the controller =
    bool updateJoints = false;
    std::vector<engine::Handle<engine::ConfigurableJoint>> bottomAttacherJoints;
    float verticalInput = 0.0f;
    float horizontalInput = 0.0f;
    float currentTorque = 0.0f;
    float currentBrakeTorque = 0.0f;
    bool isBrake = false;
    float tractorDirection = 0.0f;                                  // forward speed in the own frame
    float verticalInputMagnitude = 1.0f;                            // throttle smoothed
    float currentMagnitude = 0.0f;
    float colorCode = 0.0f;
    float y = 0.0f;                                                 // last pitch step of the outdoor camera
    float rotationAmount = 0.0f;
    CropType currentCrop = CropType::noCrop;
    float currentFillUnit = 0.0f;
    float tempWindrow = 0.0f;
    engine::Routine createStraw;
    MethodDelegate attachOperation;
    std::vector<engine::Collider*> searchHits;  // the attach search's query buffer, sized once

    // ---- harvester tank ----
    // The saved content at start-up: the amount first (so an empty tank resets the crop), then the crop.
    void RestoreTank();
    // What entering a harvester shows of its tank: the level, the crop icon and the fill bar.
    void ShowTankOnHud();
    // The load's texture for the tank's crop; grain and maize only.
    void UpdateLoadTexture();

    // The arms' range and rest pose, read from BottomArmBack as the template placed it.
    void SetUpBottomArms();
    // Starts (or resumes) the attach search; a search that ended while the vehicle was left is made anew.
    void StartAttachSearch();
    // The attach offer of this vehicle, as the scene controller stores it; made once.
    const MethodDelegate& AttachOperation();
    // Takes the offer back if it is still this vehicle's.
    void WithdrawOffer();
    void Offer(engine::GameObject* hitchPoint);
    // One pass of the attach search.
    void SearchForAttach();
    // The coupling every hitch starts with: the hitch point joins the list, a joint goes on its body,
    // and the implement learns which vehicle heads its chain.
    engine::ConfigurableJoint* CoupleHitchPoint(engine::GameObject* hitchPoint);
    // Hands the objects a rear hitch of `object` keeps chained behind it over to this vehicle's list.
    void TakeOverChain(engine::GameObject* object);
    // The header mount is raised until the hitch sits above the header's minHeight, or the arm is at its stop.
    void RaiseHeaderMount(float minHeight);

    // Limits the main body's speed to |limit|; a negative limit turns the velocity around.
    void CapMainBodySpeed(float limit);
    // Sets the "_Emission" colour of each renderer's own material.
    static void SetEmission(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, engine::Color c);
};
