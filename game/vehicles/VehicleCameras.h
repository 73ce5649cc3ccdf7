#pragma once
// The vehicle's two cameras: the outdoor camera orbiting a target that follows the vehicle smoothly,
// and the cab camera kept level. It owns the cameras' rest poses, the target's followed node and the
// last pitch step; touch gestures turn the active camera, two fingers zoom the outdoor one, and the
// camera button switches between them. The rig itself (cameras, target, zoom limits) is the
// template's, on the TractorController, which also keeps the camera distance and the active camera.
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class TractorController;

class VehicleCameras {
public:
    struct Settings {
        float followRate = 10.0f; // the target closes this share of its gap per second of step
        float turnRate = 8.0f;    // ... and of its turn
        float orbitRate = 10.0f;  // degrees per pixel and second of a one-finger drag, both cameras
        float pitchRate = -6.0f;  // the outdoor camera's pitch, degrees per pixel and second
        float minPitch = -10.0f;  // degrees; the outdoor camera's pitch band
        float maxPitch = 80.0f;
        float zoomRate = -0.25f;     // metres per pixel and second that closing fingers move it
        float collisionPush = 13.0f; // metres per second towards the target while it touches scenery
    };

    explicit VehicleCameras(TractorController& tc);
    VehicleCameras(TractorController& tc, Settings settings);

    // On creation: far clipping from the view distance, the rest rotations of both cameras.
    void SetUp();
    // At start-up: the target leaves the vehicle's hierarchy and follows its former grandparent.
    void DetachTarget();
    // At start-up: the outdoor camera's rest position.
    void RememberRestPosition();
    // Entering: the outdoor camera comes on.
    void SwitchOn();
    // Leaving: every camera off, the outdoor one active next time.
    void SwitchOff();

    // The camera step of each physics step: target follow and turn, level cab camera, gestures.
    void ControlCameras();
    void CameraControlAndZoom(engine::Touch touch);
    void CameraControlAndZoom(engine::Touch touch1, engine::Touch touch2);
    void CameraCollisionTranslate();
    void ChangeCamera();

    engine::Transform* OutdoorCameraTargetObject() const { return outdoorCameraTargetObject.get(); }
    float PitchStep() const { return y; }
    const Settings& settings() const { return settings_; }
    // Tuning a vehicle may change from its template; read at each step.
    Settings& settings() { return settings_; }

private:
    TractorController& tc;
    Settings settings_;

    engine::Handle<engine::Transform> outdoorCameraTargetObject; // the camera target's grandparent
    engine::Vector3 cameraStartPos{0, 0, 0};
    engine::Quaternion outdoorCamStartRot{};
    engine::Quaternion indoorCamStartRot{};
    float y = 0.0f; // last pitch step of the outdoor camera
};
