#pragma once
// A rigid body on a scene object. Dynamic bodies are moved by the simulation and write their pose
// back to the transform after every physics step; kinematic bodies follow their transform (move the
// transform, or call MovePosition / MoveRotation) and push dynamic bodies out of the way with the
// velocity of that motion. Moving a dynamic body's transform by hand teleports it (its velocity stays).
//
// Rendering: the transform holds the pose of the latest physics step. For smooth motion between steps
// the renderer may blend previousPosition()/previousRotation() towards position()/rotation() with
// alpha = (Time::time() - Time::fixedTime()) / Time::fixedDeltaTime() (InterpolatedPosition and
// InterpolatedRotation do this blend); game logic always sees the unblended pose.
//
// Sleeping: a body at rest (speeds below the sleep thresholds for two seconds) sleeps and costs
// nothing; it wakes when touched by an awake body, when a force, impulse or velocity is given to it,
// and when one of its wheels gets a motor torque, a steer angle or a brake change.
//
// Units: mass in kilograms, velocity in metres per second, angular velocity in radians per second
// (world axes), forces in newtons, torques in newton-metres.
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
namespace detail {
struct Actor;
struct PhysicsAccess;
} // namespace detail

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // m/s^2 over the next step, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange, // m/s, at once, whatever the mass
};

// Axes the simulation may not move or turn the body along (world axes), as bit flags.
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms);
    // Linear drag: each step the velocity is multiplied by max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A walking character keeps upright with FreezeRotation.
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t freezeFlags);
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool freeze);

    // Solver passes for constraints and contacts. Bullet solves an island with one count, so the
    // world uses the largest count any body asks for (at least 10).
    int solverIterations() const { return solverIterations_; }
    void SetSolverIterations(int n);
    int solverVelocityIterations() const { return solverVelocityIterations_; }
    void SetSolverVelocityIterations(int n);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const; // radians per second
    void SetAngularVelocity(Vector3 w);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Forces and torques in world space. Force and Acceleration act over the next physics step only,
    // so continuous forces are added every step (in FixedUpdate).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Centre of mass in the object's local frame. By default the volume-weighted centre of the body's
    // colliders; setting it fixes it until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Pose of the latest and of the previous physics step (object origin).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 previousPosition() const { return previousPosition_; }
    Quaternion previousRotation() const { return previousRotation_; }
    Vector3 InterpolatedPosition(float alpha) const;
    Quaternion InterpolatedRotation(float alpha) const;
    // Kinematic motion: the body moves there in the next physics step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Creation order, process-wide: anything solved body by body goes in this order, never by address,
    // so a run plays the same in every process.
    uint64_t creationIndex() const { return creationIndex_; }

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::PhysicsAccess;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool customCenterOfMass_ = false;
    uint32_t constraints_ = FreezeNone;
    int solverIterations_ = 6;
    int solverVelocityIterations_ = 1;
    Vector3 centerOfMass_{0, 0, 0};
    Vector3 previousPosition_{0, 0, 0};
    Quaternion previousRotation_{};
    Vector3 currentPosition_{0, 0, 0};
    Quaternion currentRotation_{};
    bool hasPose_ = false;
    uint64_t creationIndex_ = 0;
    PhysicsWorld* world_ = nullptr;
    detail::Actor* actor_ = nullptr;
};

} // namespace engine
