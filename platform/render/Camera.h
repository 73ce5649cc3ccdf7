#pragma once
// A camera renders the scene from its object's pose (looking along +Z). Every enabled camera on an
// active object renders each frame, in ascending depth (later ones draw over earlier ones).
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;    // vertical, degrees
    float nearClipPlane = 0.3f;   // metres
    float farClipPlane = 1000.0f; // metres
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect rect{0, 0, 1, 1};              // normalised viewport
    uint32_t cullingMask = 0xFFFFFFFFu; // physics/scene layers drawn

    // The enabled camera tagged "MainCamera", else the enabled camera of lowest depth; null if none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras(); // enabled, on active objects

    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Pixels (origin bottom-left) of the current screen; z is the distance along the view axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // A ray from the camera through a screen pixel: origin on the near plane, unit direction.
    void ScreenPointToRay(Vector2 screen, Vector3* origin, Vector3* direction) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
};

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;                       // metres (point, spot)
    float spotAngle = 30.0f;                   // full cone angle, degrees
    LightShadows shadows = LightShadows::None; // only the sun casts shadows
    float shadowStrength = 1.0f;

    static const std::vector<Light*>& allLights();
    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
