// The vehicle's outdoor orbit camera and its cab camera: follow, touch gestures, zoom, switching.
#include "game/vehicles/TractorController.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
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

// Repeat folds the angles into 0 to 360, so -10 becomes 350, the same direction, and only the roll
// is lost.
Quaternion WithoutRoll(Quaternion q) {
    Vector3 e = q.eulerAngles();
    return Quaternion::Euler(Mathf::Repeat(e.x, 360.0f), Mathf::Repeat(e.y, 360.0f), 0.0f);
}

} // namespace

// The order matters: the target is eased first, then the camera distance is measured against its
// new place, and only then are touches read, because the pinch zoom tests that distance.
void TractorController::ControlCameras() {
    float dt = Time::deltaTime();
    engine::Transform* cam0 = cameras.size() > 0 ? cameras[0].get() : nullptr;
    engine::Transform* cam1 = cameras.size() > 1 ? cameras[1].get() : nullptr;
    engine::Transform* target = outdoorCameraTarget.get();
    engine::Transform* targetObject = outdoorCameraTargetObject.get();

    if (target && targetObject) {
        Vector3 from = target->position();
        // Closes a share of the gap, 20 percent at 0.02 s. The cap at 1 keeps a frame longer than
        // 0.1 s from overshooting.
        target->SetPosition(from + (targetObject->position() - from) * Mathf::Min(dt * 10.0f, 1.0f));
    }
    if (target && cam0) distanceBetweenTractorAndCamera = Vector3::Distance(cam0->position(), target->position());

    // The target follows the vehicle's heading and pitch but not its roll. Its former grandparent's local
    // rotation is relative to the vehicle's parent, so it is the vehicle's own pose only when that
    // grandparent is the vehicle's root (the rigs are built that way).
    if (target && targetObject) {
        engine::Transform* parent = transform()->parent();
        // Start hangs the target under the vehicle's parent, so P is the frame of its local
        // rotation. Roll is dropped in world space, hence P before and its inverse after.
        Quaternion P = parent ? parent->rotation() : Quaternion::identity();
        Quaternion level = WithoutRoll(P * targetObject->localRotation());
        target->SetLocalRotation(
            Quaternion::Lerp(target->localRotation(), Quaternion::Inverse(P) * level, Mathf::Min(dt * 8.0f, 1.0f)));
    }

    // The cab camera keeps the horizon level.
    if (cam1 && targetObject) {
        Quaternion R = targetObject->rotation();
        // The levelled world rotation is turned back into the frame of targetObject, so the
        // camera's parent has to share that object's rotation.
        Quaternion level = WithoutRoll(R * cam1->localRotation());
        cam1->SetLocalRotation(Quaternion::Inverse(R) * level);
    }

    // Gestures that start on a HUD control belong to that control.
    int count = engine::Input::touchCount();
    if (count == 1) {
        Touch t = engine::Input::GetTouch(0);
        if (!engine::UISystem::IsPointerOverUI(t.fingerId)) CameraControlAndZoom(t);
    } else if (count >= 2) {
        // Only the first two touches count. If one of them rests on a HUD control, the other still
        // turns the camera alone.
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

void TractorController::CameraControlAndZoom(Touch touch) {
    float dt = Time::deltaTime();
    float dx = touch.deltaPosition.x;
    float dy = touch.deltaPosition.y;
    if (activeCam != 0) {
        if (cameras.size() < 2 || !cameras[1]) return;
        engine::Transform* cam1 = cameras[1].get();
        // Yaw goes about the vehicle's up axis, pitch about the camera's own right axis. A
        // sideways drag of 30 at 0.02 s turns 6 degrees.
        cam1->Rotate(transform()->up(), dt * dx * 10.0f, Space::World);
        cam1->Rotate(Vector3::right(), dt * dy * -10.0f, Space::Self);
        return;
    }
    if (touch.phase != engine::TouchPhase::Moved) return;
    if (cameras.empty() || !cameras[0] || !outdoorCameraTarget) return;
    engine::Transform* cam0 = cameras[0].get();
    Vector3 pivot = outdoorCameraTarget->position();
    cam0->RotateAround(pivot, outdoorCameraTarget->up(), dt * dx * 10.0f);
    y = dt * dy * -6.0f;
    float p = Mathf::Repeat(cam0->localEulerAngles().x, 360.0f);
    // A pitch of 355 becomes -5, which the band test can compare. That test sees the pitch before
    // the turn, so one step may pass a limit.
    if (p > 300.0f && p < 360.0f) p -= 360.0f;
    // Pitch stays between -10 and 80 degrees; from outside the band only moves back towards it count.
    if ((p > -10.0f && p < 80.0f) || (p <= -10.0f && y > 0.0f) || (p >= 80.0f && y < 0.0f))
        cam0->RotateAround(pivot, cam0->right(), y);
}

void TractorController::CameraControlAndZoom(Touch touch1, Touch touch2) {
    if (activeCam != 0) return;
    if (cameras.empty() || !cameras[0]) return;
    float dt = Time::deltaTime();
    Vector2 prev1 = touch1.position - touch1.deltaPosition;
    Vector2 prev2 = touch2.position - touch2.deltaPosition;
    // Positive when the fingers close in: a gap shrinking from 300 to 260 gives 40, which at 0.02
    // s moves the camera 0.2 back along its own z axis.
    float a = (prev1 - prev2).magnitude() - (touch1.position - touch2.position).magnitude();
    float D = distanceBetweenTractorAndCamera;
    if ((cameraMinDistance < D && D < cameraMaxDistance) || (a > 0.0f && D < cameraMinDistance) ||
        (a < 0.0f && D > cameraMaxDistance))
        cameras[0]->Translate({0, 0, a * dt * -0.25f}, Space::Self);
}

void TractorController::CameraCollisionTranslate() {
    if (cameras.empty() || !cameras[0]) return;
    // Each call moves one frame's step at 13 units per second, until the distance last measured by
    // ControlCameras is down to the minimum.
    if (distanceBetweenTractorAndCamera > cameraMinDistance)
        cameras[0]->Translate({0, 0, Time::deltaTime() * 13.0f}, Space::Self);
}

void TractorController::ChangeCamera() {
    engine::Transform* cam0 = cameras.size() > 0 ? cameras[0].get() : nullptr;
    engine::Transform* cam1 = cameras.size() > 1 ? cameras[1].get() : nullptr;
    if (activeCam != 0) {
        if (cam1) cam1->gameObject()->SetActive(false);
        if (cam0) {
            // Orbit and zoom change both rotation and position, so both are restored here; the cab
            // camera is only ever turned.
            cam0->SetLocalRotation(outdoorCamStartRot);
            cam0->SetLocalPosition(cameraStartPos);
            cam0->gameObject()->SetActive(true);
        }
        activeCam = 0;
    } else {
        if (cam0) cam0->gameObject()->SetActive(false);
        if (cam1) {
            cam1->SetLocalRotation(indoorCamStartRot);
            cam1->gameObject()->SetActive(true);
        }
        activeCam = 1;
    }
}
