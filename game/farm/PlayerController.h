#pragma once
// The player on foot: a physics-driven character carrying a camera. The scene controller feeds it the
// joystick and touch look every frame; each physics step it tests for ground and pushes its body with a
// constant force in the chosen direction (the joystick's deflection only picks the direction).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Vector3.h"

namespace engine {
class Light;
class Rigidbody;
} // namespace engine

class PlayerController : public engine::Component {
public:
    // Set by the template.
    engine::Handle<engine::Transform> _camera;          // camera node, a child; carries the Camera
    engine::Handle<engine::Transform> rayCastTransform; // origin of the ground ray
    engine::Handle<engine::Light> Flashlight;

    // Taken from the same object before the first frame.
    engine::Handle<engine::Rigidbody> rb;
    float verticalInput = 0;   // -1 ... 1
    float horizontalInput = 0; // -1 ... 1
    float rotVerticalInput = 0;
    float rotHorizontalInput = 0;
    engine::Vector3 moveVelocity; // last physics step's movement vector, before normalising
    float speed = 12;             // only whether it is non-zero matters: the push is normalised
    bool isGrounded = false;

    float VerticalInput() const { return verticalInput; }
    void SetVerticalInput(float v) { verticalInput = v; }
    float HorizontalInput() const { return horizontalInput; }
    void SetHorizontalInput(float v) { horizontalInput = v; }
    float RotVerticalInput() const { return rotVerticalInput; }
    void SetRotVerticalInput(float v) { rotVerticalInput = v; }
    float RotHorizontalInput() const { return rotHorizontalInput; }
    void SetRotHorizontalInput(float v) { rotHorizontalInput = v; }

    void Awake() override;       // camera far clip from the "viewDistance" preference
    void Start() override;       // rb
    void FixedUpdate() override; // ground test and push

    // Touch look for one finger: turns the body by its horizontal movement, tilts the camera by its
    // vertical movement (degrees = scaled frame time x pixels x 10). No pitch limit.
    void RotateCam(const engine::Touch& touch);
    // Only when standing on something: vertical velocity := 5.
    void Jump();
    void FlasLightOnOff();

    static constexpr float kGroundRayLength = 0.12f;
    static constexpr float kPushForce = 10.0f;
    static constexpr float kMaxSpeed = 10.0f;
    // Metres per second: the fastest a push from anything else (a vehicle driving into the player, a
    // body pressing on it) may send the character, sideways or upwards. A person shoved stumbles;
    // they are not thrown across the yard. Its own push, falling and jumping are not limited by it.
    static constexpr float kMaxShoveSpeed = 4.0f;

private:
    // Velocity as this controller left it (after its cap, or as a jump set it): what the next step's
    // contacts are measured against.
    engine::Vector3 ownVelocity_;
    bool hasOwnVelocity_ = false;
    void LimitShove(engine::Rigidbody* body);
};
