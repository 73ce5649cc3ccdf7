#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderSettings.h"

#include <cmath>

namespace engine {

namespace {
detail::LiveList<Camera>& Cameras() { static detail::LiveList<Camera> l; return l; }
detail::LiveList<Light>& Lights() { static detail::LiveList<Light> l; return l; }
}  // namespace

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras().items) {
        if (c->CompareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras().items; }
Camera::~Camera() { Cameras().Remove(this); }
void Camera::OnEnable() { Cameras().Add(this); }
void Camera::OnDisable() { Cameras().Remove(this); }

float Camera::aspect() const {
    const Overlay2D& o = Overlay2D::Get();
    const float w = o.screenWidth() * rect.width, h = o.screenHeight() * rect.height;
    return h > 0 ? w / h : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Rigid inverse of the pose; scale on a camera object is ignored.
    const Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4{v.x, v.y, v.z, 1};
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const Overlay2D& o = Overlay2D::Get();
    const float vx = rect.x * o.screenWidth(), vy = rect.y * o.screenHeight();
    const float vw = rect.width * o.screenWidth(), vh = rect.height * o.screenHeight();
    return {vx + (clip.x / w * 0.5f + 0.5f) * vw, vy + (clip.y / w * 0.5f + 0.5f) * vh, v.z};
}

void Camera::ScreenPointToRay(Vector2 s, Vector3* origin, Vector3* direction) const {
    const Overlay2D& o = Overlay2D::Get();
    const float vx = rect.x * o.screenWidth(), vy = rect.y * o.screenHeight();
    const float vw = rect.width * o.screenWidth(), vh = rect.height * o.screenHeight();
    const float nx = ((s.x - vx) / vw) * 2 - 1, ny = ((s.y - vy) / vh) * 2 - 1;
    const float t = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const Vector3 dirCam = Vector3{nx * t * aspect(), ny * t, 1}.normalized();
    const Transform* tr = transform();
    const Vector3 d = tr->rotation() * dirCam;
    if (direction) *direction = d;
    if (origin) *origin = tr->position() + d * (nearClipPlane / dirCam.z);
}

const std::vector<Light*>& Light::allLights() { return Lights().items; }
Light::~Light() {
    Lights().Remove(this);
    if (RenderSettings::sun == this) RenderSettings::sun = nullptr;
}
void Light::OnEnable() { Lights().Add(this); }
void Light::OnDisable() { Lights().Remove(this); }

}  // namespace engine
