/*
 * Runs a vehicle's outdoor and cab views on the camera transforms that the TractorController
 * holds. SetUp and RememberRestPosition store the rest poses that ChangeCamera later puts back,
 * and DetachTarget stores the node that the outdoor target then follows, so all three have to run
 * before the stepping starts. ControlCameras first moves the target and measures its distance to
 * the camera, then levels the cab view and passes touches to the gesture methods. The index
 * tc.activeCam decides which camera a gesture moves, and the measured distance limits the zoom.
 */
#include "game/vehicles/VehicleCameras.h"

#include "game/frontend/GameSettings.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/UISystem.h"

#include <cmath>

using engine::Mathf;
using engine::Quaternion;
using engine::Space;
using engine::Time;
using engine::Touch;
using engine::Vector2;
using engine::Vector3;

namespace {

// Goes through Euler angles and rebuilds the rotation with z at zero. Repeat only folds the angles
// into one turn, so -10 becomes 350, which is the same direction.
Quaternion WithoutRoll(Quaternion q) {
    Vector3 e = q.eulerAngles();
    return Quaternion::Euler(Mathf::Repeat(e.x, 360.0f), Mathf::Repeat(e.y, 360.0f), 0.0f);
}

} // namespace

VehicleCameras::VehicleCameras(TractorController& tc) : VehicleCameras(tc, Settings{}) {}
VehicleCameras::VehicleCameras(TractorController& tc, Settings settings) : tc(tc), settings_(settings) {}

void VehicleCameras::SetUp() {
    const auto& cameras = tc.cameras;
    const float farClip = GameSettings::FarClipDistance();
    for (const auto& cam : cameras) {
        if (!cam) continue;
        if (auto* c = cam->gameObject()->GetComponent<engine::Camera>()) c->farClipPlane = farClip;
    }
    // The rest rotations are local to each camera's parent, so they still fit after the vehicle
    // has moved or turned.
    if (cameras.size() > 0 && cameras[0]) outdoorCamStartRot = cameras[0]->localRotation();
    if (cameras.size() > 1 && cameras[1]) indoorCamStartRot = cameras[1]->localRotation();
}

void VehicleCameras::DetachTarget() {
    // The camera target leaves the vehicle's hierarchy so that it can follow it smoothly.
    if (!tc.outdoorCameraTarget) return;
    // The grandparent has to be read before the reparenting below, which gives the target another
    // parent. If the target has no parent the handle stays empty, and ControlCameras then skips
    // its follow, turn and level steps.
    engine::Transform* p = tc.outdoorCameraTarget->parent();
    outdoorCameraTargetObject.Reset(p ? p->parent() : nullptr);
    tc.outdoorCameraTarget->SetParent(tc.transform()->parent(), true);
}

void VehicleCameras::RememberRestPosition() {
    if (!tc.cameras.empty() && tc.cameras[0]) cameraStartPos = tc.cameras[0]->localPosition();
}

void VehicleCameras::SwitchOn() {
    if (!tc.cameras.empty() && tc.cameras[0]) tc.cameras[0]->gameObject()->SetActive(true);
}

void VehicleCameras::SwitchOff() {
    for (const auto& cam : tc.cameras)
        if (cam) cam->gameObject()->SetActive(false);
    // SwitchOn turns on camera 0 without touching the index, so this reset is what keeps the two
    // in agreement at the next entry.
    tc.activeCam = 0;
}

void VehicleCameras::ControlCameras() {
    const auto& cameras = tc.cameras;
    float dt = Time::deltaTime();
    engine::Transform* cam0 = cameras.size() > 0 ? cameras[0].get() : nullptr;
    engine::Transform* cam1 = cameras.size() > 1 ? cameras[1].get() : nullptr;
    engine::Transform* target = tc.outdoorCameraTarget.get();
    engine::Transform* targetObject = outdoorCameraTargetObject.get();

    if (target && targetObject) {
        Vector3 from = target->position();
        // Closes a share of the gap and at most all of it. With a followRate of 10 and a step of
        // 0.02 s the share is 0.2, so a gap of 1 m shrinks to 0.8 m. The cap at 1 prevents
        // overshoot on steps longer than 0.1 s.
        target->SetPosition(from +
                            (targetObject->position() - from) * Mathf::Min(dt * settings_.followRate, 1.0f));
    }
    if (target && cam0)
        tc.distanceBetweenTractorAndCamera = Vector3::Distance(cam0->position(), target->position());

    // The target follows the vehicle's heading and pitch but not its roll. Its former grandparent's local
    // rotation is relative to the vehicle's parent, so it is the vehicle's own pose only when that
    // grandparent is the vehicle's root (the rigs are built that way).
    if (target && targetObject) {
        engine::Transform* parent = tc.transform()->parent();
        Quaternion P = parent ? parent->rotation() : Quaternion::identity();
        // Roll is removed in world terms: P lifts the local rotation into the world, and its
        // inverse brings the levelled result back for SetLocalRotation.
        Quaternion level = WithoutRoll(P * targetObject->localRotation());
        target->SetLocalRotation(Quaternion::Lerp(target->localRotation(), Quaternion::Inverse(P) * level,
                                                  Mathf::Min(dt * settings_.turnRate, 1.0f)));
    }

    // The cab camera keeps the horizon level.
    if (cam1 && targetObject) {
        // The same round trip as for the target, but applied at once instead of blended. It also
        // removes roll that the two drag rotations in CameraControlAndZoom build up.
        Quaternion R = targetObject->rotation();
        Quaternion level = WithoutRoll(R * cam1->localRotation());
        cam1->SetLocalRotation(Quaternion::Inverse(R) * level);
    }

    // Gestures that start on a HUD control belong to that control.
    int count = engine::Input::touchCount();
    if (count == 1) {
        Touch t = engine::Input::GetTouch(0);
        if (!engine::UISystem::IsPointerOverUI(t.fingerId)) CameraControlAndZoom(t);
    } else if (count >= 2) {
        // With one of the two fingers on the HUD, the other still turns the view as a
        // single-finger drag. Touches beyond the second are not read.
        Touch t1 = engine::Input::GetTouch(0);
        Touch t2 = engine::Input::GetTouch(1);
        bool over1 = engine::UISystem::IsPointerOverUI(t1.fingerId);
        bool over2 = engine::UISystem::IsPointerOverUI(t2.fingerId);
        if (!over1 && !over2)
            CameraControlAndZoom(t1, t2);
        else if (over1) {
            if (!over2) CameraControlAndZoom(t2);
        } else
            CameraControlAndZoom(t1);
    }
}

void VehicleCameras::CameraControlAndZoom(Touch touch) {
    const auto& cameras = tc.cameras;
    float dt = Time::deltaTime();
    float dx = touch.deltaPosition.x;
    float dy = touch.deltaPosition.y;
    if (tc.activeCam != 0) {
        if (cameras.size() < 2 || !cameras[1]) return;
        engine::Transform* cam1 = cameras[1].get();
        // Heading turns about the vehicle's up axis, pitch about the camera's own right axis. At
        // an orbitRate of 10, a drag of 5 pixels in a 0.02 s step turns the view by 1 degree.
        cam1->Rotate(tc.transform()->up(), dt * dx * settings_.orbitRate, Space::World);
        cam1->Rotate(Vector3::right(), dt * dy * -settings_.orbitRate, Space::Self);
        return;
    }
    // Outdoors a resting finger does nothing, and y keeps the value of the last real step.
    if (touch.phase != engine::TouchPhase::Moved) return;
    if (cameras.empty() || !cameras[0] || !tc.outdoorCameraTarget) return;
    engine::Transform* cam0 = cameras[0].get();
    Vector3 pivot = tc.outdoorCameraTarget->position();
    cam0->RotateAround(pivot, tc.outdoorCameraTarget->up(), dt * dx * settings_.orbitRate);
    y = dt * dy * settings_.pitchRate;
    float p = Mathf::Repeat(cam0->localEulerAngles().x, 360.0f);
    // Angles just below a full turn become negative so that they compare with the band: 355
    // becomes -5, which lies inside -10 to 80. The check looks at the pitch before the step, so
    // one step can end slightly outside the band, after which only steps back towards it are
    // applied.
    if (p > 300.0f && p < 360.0f) p -= 360.0f;
    // Pitch stays within its band; from outside the band only moves back towards it count.
    if ((p > settings_.minPitch && p < settings_.maxPitch) || (p <= settings_.minPitch && y > 0.0f) ||
        (p >= settings_.maxPitch && y < 0.0f))
        cam0->RotateAround(pivot, cam0->right(), y);
}

void VehicleCameras::CameraControlAndZoom(Touch touch1, Touch touch2) {
    const auto& cameras = tc.cameras;
    if (tc.activeCam != 0) return;
    if (cameras.empty() || !cameras[0]) return;
    float dt = Time::deltaTime();
    Vector2 prev1 = touch1.position - touch1.deltaPosition;
    Vector2 prev2 = touch2.position - touch2.deltaPosition;
    // Positive when the fingers close. From 300 to 280 pixels apart gives 20, and with a zoomRate
    // of -0.25 and a 0.02 s step the camera moves -0.1 along its own z axis, away from the target.
    // Below the minimum distance only closing fingers count, above the maximum only spreading
    // ones.
    float a = (prev1 - prev2).magnitude() - (touch1.position - touch2.position).magnitude();
    float D = tc.distanceBetweenTractorAndCamera;
    if ((tc.cameraMinDistance < D && D < tc.cameraMaxDistance) || (a > 0.0f && D < tc.cameraMinDistance) ||
        (a < 0.0f && D > tc.cameraMaxDistance))
        cameras[0]->Translate({0, 0, a * dt * settings_.zoomRate}, Space::Self);
}

void VehicleCameras::CameraCollisionTranslate() {
    const auto& cameras = tc.cameras;
    if (cameras.empty() || !cameras[0]) return;
    // Stops pushing once the camera is as near as cameraMinDistance. The distance is the one last
    // measured by ControlCameras, not a fresh one.
    if (tc.distanceBetweenTractorAndCamera > tc.cameraMinDistance)
        cameras[0]->Translate({0, 0, Time::deltaTime() * settings_.collisionPush}, Space::Self);
}

void VehicleCameras::ChangeCamera() {
    const auto& cameras = tc.cameras;
    engine::Transform* cam0 = cameras.size() > 0 ? cameras[0].get() : nullptr;
    engine::Transform* cam1 = cameras.size() > 1 ? cameras[1].get() : nullptr;
    if (tc.activeCam != 0) {
        if (cam1) cam1->gameObject()->SetActive(false);
        if (cam0) {
            // The outdoor camera has been orbited and zoomed, so both rotation and position are
            // restored. The cab camera is only ever rotated here and needs just its rotation.
            cam0->SetLocalRotation(outdoorCamStartRot);
            cam0->SetLocalPosition(cameraStartPos);
            cam0->gameObject()->SetActive(true);
        }
        tc.activeCam = 0;
    } else {
        if (cam0) cam0->gameObject()->SetActive(false);
        if (cam1) {
            cam1->SetLocalRotation(indoorCamStartRot);
            cam1->gameObject()->SetActive(true);
        }
        tc.activeCam = 1;
    }
}
