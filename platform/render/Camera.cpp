/*
 * Keeps the lists of enabled cameras and lights, and converts between world space and screen
 * pixels. Enabling and disabling a component maintains the lists that the static getters read.
 * WorldToScreenPoint and ScreenPointToRay are opposite mappings built on the same pose, field of
 * view and PixelRect, so a change to one must be matched in the other.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderSettings.h"

#include <cmath>

namespace engine {

namespace {
detail::LiveList<Camera>& Cameras() {
    static detail::LiveList<Camera> l;
    return l;
}
detail::LiveList<Light>& Lights() {
    static detail::LiveList<Light> l;
    return l;
}

// The camera's viewport in screen pixels.
Rect PixelRect(const Rect& normalised) {
    const Overlay2D& o = Overlay2D::Get();
    const float sw = static_cast<float>(o.screenWidth()), sh = static_cast<float>(o.screenHeight());
    return {normalised.x * sw, normalised.y * sh, normalised.width * sw, normalised.height * sh};
}
} // namespace

// A tagged camera wins at once whatever its depth. Otherwise the strict comparison keeps the
// earlier one in the list when depths tie.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras().items) {
        if (c->CompareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Cameras().items;
}
Camera::~Camera() {
    Cameras().Remove(this);
}
void Camera::OnEnable() {
    Cameras().Add(this);
}
void Camera::OnDisable() {
    Cameras().Remove(this);
}

float Camera::aspect() const {
    const Overlay2D& o = Overlay2D::Get();
    const float w = o.screenWidth() * rect.width, h = o.screenHeight() * rect.height;
    // A zero height gives 1 instead of a division by zero. The left half of a 1920 by 1080 screen
    // gives 960 / 1080, about 0.89.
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
    // The tiny value keeps the divisions below finite when w is 0.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const Rect px = PixelRect(rect);
    return {px.x + (clip.x / w * 0.5f + 0.5f) * px.width, px.y + (clip.y / w * 0.5f + 0.5f) * px.height, v.z};
}

void Camera::ScreenPointToRay(Vector2 s, Vector3* origin, Vector3* direction) const {
    const Rect px = PixelRect(rect);
    const float nx = ((s.x - px.x) / px.width) * 2 - 1, ny = ((s.y - px.y) / px.height) * 2 - 1;
    const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 dirCam = Vector3{nx * t * aspect(), ny * t, 1}.normalized();
    const Transform* tr = transform();
    const Vector3 d = tr->rotation() * dirCam;
    if (direction) *direction = d;
    // dirCam.z is the forward part of a unit step, so a slanted ray travels farther to reach the
    // near plane: 0.3 / 0.6 = 0.5.
    if (origin) *origin = tr->position() + d * (nearClipPlane / dirCam.z);
}

const std::vector<Light*>& Light::allLights() {
    return Lights().items;
}
Light::~Light() {
    Lights().Remove(this);
    // RenderSettings::sun is a plain pointer and would dangle otherwise. Disabling a light leaves
    // it set.
    if (RenderSettings::sun == this) RenderSettings::sun = nullptr;
}
void Light::OnEnable() {
    Lights().Add(this);
}
void Light::OnDisable() {
    Lights().Remove(this);
}

} // namespace engine
