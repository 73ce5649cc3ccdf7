#pragma once
// A ray-cast suspension wheel. It sits on a child object of a vehicle's body (the nearest Rigidbody
// above it) and every physics step casts a ray from its mount point (the object's position) down its
// own -up axis, suspensionDistance + Radius long. The wheel centre rides on that ray; the spring and
// damper push the body up at the contact, and the tyre pushes the body along the ground.
//
// Tyre model. Along the rolling direction (the object's forward turned by SteerAngle about its up)
// the motor pushes with MotorTorque / Radius; the brake tries to stop the contact patch with at most
// BrakeTorque / Radius; across it the tyre tries to stop sideways sliding. Both are solved as bounded
// impulses on the body together with the body's other wheels, so a braked vehicle stands exactly still
// on a slope and does not jitter at rest. The bound of each direction is grip x load:
//   load = min(suspension force, MaxLoad)   -- MaxLoad caps the load the tyre uses for grip (newtons);
//                                              it does not limit the suspension itself
//   grip = friction curve (slip) x curve stiffness
// The curves give the grip while the tyre holds (slip up to extremumSlip: extremumValue), falling
// linearly to asymptoteValue at asymptoteSlip and staying there: a sliding tyre grips less than a
// rolling one. Sideways slip is |sideways speed| / max(|rolling speed|, 1 m/s); forward slip is the
// difference between the wheel's surface speed and the ground speed over max(|ground speed|, 1 m/s).
// When the tyre holds, the wheel rolls with the ground (RPM = ground speed / Radius); when it slips, the
// wheel spins up or locks under the motor, the brake and the tyre force on its own inertia.
//
// A braked tyre that stands holds its patch of ground: while the brake outweighs the motor and the
// wheel stands, the solve also pulls the contact back to where it stopped. Friction solved on speeds
// alone forgets where the wheel stood, so whatever the joint solve adds after the tyres (a hitched
// implement's limits, every step a little) would otherwise let a parked vehicle creep away.
//
// A sleeping body's wheels do nothing until an input changes or the ground under them moves.
// The body is found once (the nearest enabled Rigidbody above) and again whenever bodies or colliders
// come and go; moving a wheel to another vehicle by re-parenting is not noticed until then.
//
// Units: torques in newton-metres, angles in degrees, lengths in metres, spring in N/m, damper in N s/m.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Layers.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;
namespace detail {
struct PhysicsAccess;
}

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;
    // Grip coefficient at a slip (see the header comment).
    float Evaluate(float slip) const;
};

class WheelPhysics : public Component {
public:
    ~WheelPhysics() override;

    // Inputs, used on the next physics step. Radius may change at run time (a sinking wheel).
    float Radius = 0.5f;       // metres
    float MotorTorque = 0.0f;  // N m, positive drives forward
    float BrakeTorque = 0.0f;  // N m, >= 0
    float SteerAngle = 0.0f;   // degrees about the wheel's up axis, positive turns right
    float MaxLoad = 100000.0f; // newtons; caps the load used for grip

    float mass = 50.0f;                // kilograms, the wheel's own spin inertia (0.5 m r^2)
    float suspensionDistance = 0.3f;   // metres of travel below the mount point
    float suspensionSpring = 35000.0f; // N/m
    float suspensionDamper = 4500.0f;  // N s/m
    float rollingResistance = 0.0f;    // fraction of the load that opposes rolling
    // Layers the wheel can stand on, on top of the collision matrix. A walking character is no ground:
    // a spring sized for tonnes would throw it across the field, so the player's layer is left out.
    uint32_t groundLayers = ~(1u << Layers::Player);
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Results of the latest physics step.
    float RPM() const { return rpm_; } // signed, positive rolling forward
    bool IsGrounded() const { return grounded_; }
    // Wheel centre, world; before the first step it hangs at full extension below the mount.
    Vector3 WheelPosition() const { return position_; }
    Vector3 PreviousWheelPosition() const { return previousPosition_; } // one step earlier
    float suspensionForce() const { return suspensionForce_; }          // newtons
    float compression() const { return compression_; }                  // metres, 0 = fully extended
    // Metres from the mount down its -up axis to the wheel centre (WheelPosition lies there).
    float centerDistance() const { return centerDistance_; }
    // The contact of the latest step's ground ray, valid while IsGrounded(): for code that needs to know
    // what the wheel stands on (a second ray would find the same).
    Vector3 groundPoint() const { return groundPoint_; }
    Vector3 groundNormal() const { return groundNormal_; }
    Collider* groundCollider() const; // what the wheel stands on, or null
    float forwardSlip() const { return forwardSlip_; }
    float sidewaysSlip() const { return sidewaysSlip_; }
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::PhysicsAccess;
    PhysicsWorld* world_ = nullptr;
    float rpm_ = 0.0f;
    float spin_ = 0.0f; // radians per second
    bool grounded_ = false;
    bool slipping_ = false;
    Vector3 position_{0, 0, 0};
    Vector3 previousPosition_{0, 0, 0};
    float suspensionForce_ = 0.0f;
    float compression_ = 0.0f;
    float centerDistance_ = 0.0f; // mount to wheel centre along -up
    Vector3 groundPoint_{0, 0, 0};
    Vector3 groundNormal_{0, 1, 0};
    Handle<Collider> groundCollider_;
    float forwardSlip_ = 0.0f;
    float sidewaysSlip_ = 0.0f;
    // Where a braked, standing tyre holds the ground (see kHold* in the source), world.
    bool holding_ = false;
    Vector3 holdPoint_{0, 0, 0};
    Handle<Rigidbody> body_; // the body found for the topology below
    uint32_t bodyTopology_ = 0;
    // Inputs as last applied; a change wakes a sleeping body.
    float lastMotor_ = 0.0f, lastBrake_ = 0.0f, lastSteer_ = 0.0f, lastRadius_ = 0.0f;
    bool positioned_ = false;
};

} // namespace engine
