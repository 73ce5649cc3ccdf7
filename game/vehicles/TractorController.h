#pragma once
// The controller of every driven vehicle (tractor, combine harvester, forage harvester): drive model
// and wheels, cameras, engine sound, gauges, lamps and exhaust. The scene controller picks the active
// vehicle, calls EnterTractor / ExitTractor and writes the drive inputs; everything per frame and per
// physics step runs only while the player sits in this vehicle (isEntered).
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
class ConfigurableJoint;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
} // namespace engine

class TopArmController;

class TractorController : public engine::Component, public MotorDataListener {
public:
    // ---- fields, in declaration order ----
    bool isEntered = false;
    engine::Handle<VehicleHud> gameController;                    // found through "Canvas" at start-up
    VehicleType vehicleType = VehicleType::Tractor;                 // editor
    std::vector<Wheels> wheels;                                     // editor, in update order
    ::SteeringType SteeringType = ::SteeringType::Tricycle;        // editor
    float maxSteeringAngle = 0.0f;                                  // editor, degrees
    std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;     // editor; [0] is the main body
    std::vector<engine::Handle<engine::Transform>> cameras;         // editor; [0] outdoor, [1] indoor
    engine::Handle<engine::Transform> outdoorCameraTarget;          // editor
    engine::Handle<engine::Transform> outdoorCameraTargetObject;    // start-up
    float cameraMinDistance = 0.0f;                                 // editor
    float cameraMaxDistance = 0.0f;                                 // editor
    engine::Handle<engine::AudioSource> startAudio;                 // editor
    engine::Handle<engine::AudioSource> stopAudio;                  // editor
    engine::Handle<engine::AudioSource> idleAudio;                  // editor
    engine::Handle<engine::AudioSource> loadAudio;                  // editor
    std::vector<MovingParts> movingParts;                           // editor
    engine::Handle<engine::Transform> exitPoint;                    // editor
    int hp = 0;
    float accelerateSpeed = 0.0f;
    float maxMagnitude = 0.0f;
    float minMagnitude = 0.0f;
    float brakeTorque = 0.0f;
    engine::Handle<engine::ConfigurableJoint> articulatedJoint;     // editor
    engine::Handle<engine::Transform> steeringWheel;                // editor
    engine::Handle<engine::Transform> exhaustFlap;                  // editor
    float exhaustFlapMaxRot = 0.0f;                                 // editor, degrees
    std::vector<engine::Handle<engine::GameObject>> lights;         // editor
    std::vector<engine::Handle<engine::MeshRenderer>> lightsSellfulum;  // editor
    std::vector<engine::Handle<engine::MeshRenderer>> brakeLights;  // editor
    engine::Handle<engine::ParticleSystem> exhaustEffect;           // editor
    engine::Handle<TopArmController> topArm;                        // editor
    engine::Handle<engine::Transform> needleRpm;                    // editor
    float needleRpmMaxRot = 0.0f;                                   // editor, degrees
    std::vector<AnimationNodes> motorAnimationNodes;                // editor
    float maxTorque = 0.0f;
    float minTorque = 0.0f;
    engine::Handle<engine::Transform> attacherJointLow;             // editor
    engine::Handle<engine::Transform> attacherJointBack;            // editor
    engine::Handle<engine::Transform> attacherJointBackRotNode;     // editor
    engine::Handle<engine::Transform> BottomArmBack;                // editor
    float BottomBackMinRot = 0.0f;                                  // editor, degrees
    float BottomBackMaxRot = 0.0f;                                  // editor, degrees
    engine::Quaternion BottomBackStartRot{};                        // start-up
    std::vector<engine::Handle<engine::GameObject>> attachedObjects;
    engine::Handle<engine::GameObject> readyObjectToAttach;
    bool updateJoints = false;
    std::vector<engine::Handle<engine::ConfigurableJoint>> bottomAttacherJoints;
    bool backBottomArmLower = false;
    float verticalInput = 0.0f;
    float horizontalInput = 0.0f;
    float currentTorque = 0.0f;
    float currentBrakeTorque = 0.0f;
    bool isBrake = false;
    float tractorDirection = 0.0f;
    int is4WD = 0;
    float kph = 0.0f;
    float verticalInputMagnitude = 1.0f;
    float distanceBetweenTractorAndCamera = 0.0f;
    int activeCam = 0;
    int activeAttachedObject = 0;
    engine::Vector3 cameraStartPos{0, 0, 0};
    engine::Quaternion outdoorCamStartRot{};
    engine::Quaternion indoorCamStartRot{};
    float currentMagnitude = 0.0f;
    engine::Handle<engine::ParticleSystem> exhaustEffectMain;       // start-up
    float colorCode = 0.0f;
    float y = 0.0f;
    float saveMaxMagnitude = 0.0f;
    engine::Routine attachRoutine;                                  // start-up
    float bottomArmMinRot = 0.0f;
    float bottomArmMaxRot = 0.0f;
    float rotationAmount = 0.0f;
    float tankCapacity = 0.0f;                                      // editor
    std::vector<engine::Handle<engine::Transform>> workAreas;       // editor
    std::vector<engine::Handle<engine::GameObject>> harvestParts;   // editor
    std::vector<engine::Handle<engine::GameObject>> strawParts;     // editor
    CropType currentCrop = CropType::noCrop;
    float currentFillUnit = 0.0f;
    float tempWindrow = 0.0f;
    engine::Routine createStraw;
    float fillUnitFromSave = 0.0f;
    CropType cropTypeFromSave = CropType::noCrop;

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

    // ---- hitch and tank (filled in with hitching and the harvester) ----
    engine::Routine CheckForAttach();
    void UpdateJoints();
    void ActiveAttachedObjectChanged();
    void CurrentFillUnitChanged();
    void CurrentCropChanged();

    // The main body (rigidbodies[0]) or null.
    engine::Rigidbody* MainBody() const;

private:
    // Limits the main body's speed to |limit|; a negative limit turns the velocity around.
    void CapMainBodySpeed(float limit);
    // Sets the "_Emission" colour of each renderer's own material.
    static void SetEmission(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, engine::Color c);
};
