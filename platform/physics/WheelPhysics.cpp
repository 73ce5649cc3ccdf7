/*
 * Simulates ray-cast wheels that carry, drive and brake a rigid body. Enabling a wheel puts it in
 * the world's wheel list, and disabling or destroying it takes it out. SolveWheels walks that list
 * in two passes: the first casts the ray, applies the suspension force and records a contact in
 * impl.wheelSolves; the second groups those contacts by body and solves the tyre impulses
 * together. The suspension has to come first, because its force sets the grip limit and is part of
 * the speed the tyres work against. PostStepWheels then derives the wheel centres from the
 * transforms and the suspension length found by the solve.
 */
#include "platform/physics/WheelPhysics.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sweeps over a body's wheels; every push changes the speed the other wheels see, so one pass
// would not settle them.
constexpr int kFrictionIterations = 6;
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * Mathf::PI);
// A tyre holds its ground while its brake is at least this (N m) and outweighs the motor, and the
// contact moves slower than kHoldSpeed (m/s); it lets go once it has been pushed kHoldSlip (m) away,
// as a tyre that slides. Each step the solve takes back kHoldShare of the distance from the anchor.
constexpr float kHoldMinBrake = 100.0f;
// Starts a hold only; once anchored, a tyre is judged by its distance from the anchor, not by its
// speed.
constexpr float kHoldSpeed = 0.05f;
constexpr float kHoldSlip = 0.1f;
constexpr float kHoldShare = 0.2f;
} // namespace

// Takes the size of the slip, so both directions grip alike. With the default forwardFriction, a
// slip of 0.6 lies halfway between 0.4 and 0.8 and gives 1.0 - 0.5 * 0.2 / 0.4 = 0.75.
float WheelFrictionCurve::Evaluate(float slip) const {
    slip = std::fabs(slip);
    float value;
    // The next test also catches a curve whose asymptote does not lie beyond its extremum, so the
    // interpolation never divides by zero.
    if (slip <= extremumSlip)
        value = extremumValue;
    else if (slip >= asymptoteSlip || asymptoteSlip <= extremumSlip)
        value = asymptoteValue;
    else
        value = extremumValue +
                (asymptoteValue - extremumValue) * (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    // Grip must not be negative: callers use it as the range -grip to +grip, which would turn
    // inside out.
    return std::max(0.0f, value * stiffness);
}

Collider* WheelPhysics::groundCollider() const {
    return groundCollider_.get();
}

// The world's list holds plain pointers, so the wheel must leave it before its memory goes.
// Unregistering twice is harmless, since world_ is null after the first time.
WheelPhysics::~WheelPhysics() {
    detail::PhysicsAccess::UnregisterWheel(this);
}

Rigidbody* WheelPhysics::attachedRigidbody() const {
    return detail::EnabledBodyAbove(gameObject());
}

void WheelPhysics::OnEnable() {
    detail::PhysicsAccess::RegisterWheel(this);
}
void WheelPhysics::OnDisable() {
    detail::PhysicsAccess::UnregisterWheel(this);
}
void WheelPhysics::OnDestroy() {
    detail::PhysicsAccess::UnregisterWheel(this);
}

namespace detail {

void PhysicsAccess::RegisterWheel(WheelPhysics* w) {
    // world_ doubles as the registered flag and keeps a wheel from entering the list twice. If no
    // world is found it stays null, and a later enable tries again.
    if (w->world_) return;
    PhysicsWorld* pw = WorldToJoin("WheelPhysics");
    if (!pw) return;
    w->world_ = pw;
    pw->impl().wheels.push_back(w);
    PlaceWheel(pw->impl(), w);
}

void PhysicsAccess::UnregisterWheel(WheelPhysics* w) {
    if (!w->world_) return;
    PhysicsImpl& impl = w->world_->impl();
    // Erasing this way keeps the order of the remaining wheels, which SolveWheels relies on for a
    // repeatable solve order.
    impl.wheels.erase(std::remove(impl.wheels.begin(), impl.wheels.end(), w), impl.wheels.end());
    w->world_ = nullptr;
}

// Before the first step the wheel hangs at full extension.
void PhysicsAccess::PlaceWheel(PhysicsImpl&, WheelPhysics* w) {
    const Transform* t = w->transform();
    w->centerDistance_ = std::max(w->suspensionDistance, 0.0f);
    w->position_ = t->position() - t->up() * w->centerDistance_;
    w->previousPosition_ = w->position_;
    w->positioned_ = true;
}

void PhysicsAccess::SolveWheels(PhysicsImpl& impl, float dt) {
    // The step length is a divisor further down, so an empty step must stop here.
    if (impl.wheels.empty() || dt <= 0.0f) return;
    // A wheel the ground does not hold: the net torque turns it and the brake holds it back.
    auto spinFree = [dt](WheelPhysics* w, float radius, float netTorque) {
        // The floor keeps a massless wheel from dividing by zero. The default wheel has 0.5 * 50 *
        // 0.5 * 0.5 = 6.25 kg m^2.
        const float inertia = std::max(0.5f * w->mass * radius * radius, 1e-3f);
        w->spin_ += netTorque / inertia * dt;
        const float brake = std::max(w->BrakeTorque, 0.0f) / inertia * dt;
        // The brake can stop the spin but not reverse it: a step's worth larger than the remaining
        // spin gives exactly zero. At 6.25 kg m^2, 100 N m over 0.02 s takes off 0.32 rad/s.
        w->spin_ = std::fabs(w->spin_) <= brake ? 0.0f : w->spin_ - Mathf::Sign(w->spin_) * brake;
        w->rpm_ = w->spin_ * kRadPerSecToRpm;
    };
    std::vector<WheelSolve>& solves = impl.wheelSolves;
    solves.clear();
    for (WheelPhysics* w : impl.wheels) {
        if (!w->isActiveAndEnabled()) continue;
        const Transform* t = w->transform();
        // The walk up the hierarchy is repeated only when the topology version has moved on. The
        // wheel starts at 0 and the world at 1, so the first step looks the body up.
        if (w->bodyTopology_ != impl.topologyVersion) {
            w->body_.Reset(w->attachedRigidbody());
            w->bodyTopology_ = impl.topologyVersion;
        }
        Rigidbody* body = w->body_.get();
        Actor* a = body ? ActorOf(body) : nullptr;
        btRigidBody* rb = a && a->inWorld ? a->rigid() : nullptr;
        // Without a dynamic body the ray is still cast and the contact reported, but no forces are
        // applied.
        bool dynamic = rb && !a->kinematic;
        float radius = std::max(w->Radius, 0.01f);
        // Compare before the lines below overwrite the remembered inputs, or no change would ever
        // be seen.
        bool inputsChanged = w->MotorTorque != w->lastMotor_ || w->BrakeTorque != w->lastBrake_ ||
                             w->SteerAngle != w->lastSteer_ || w->Radius != w->lastRadius_;
        w->lastMotor_ = w->MotorTorque;
        w->lastBrake_ = w->BrakeTorque;
        w->lastSteer_ = w->SteerAngle;
        w->lastRadius_ = w->Radius;
        if (dynamic && !rb->isActive()) {
            // A parked vehicle sleeps until it is driven, steered, released or its wheel changes, or
            // until what it stands on moves (rays make no contact that would wake it).
            bool groundMoves = false;
            // Uses the collider found by the last ray, as a sleeping vehicle casts none. Static
            // ground does not count as moving.
            if (Collider* g = w->groundCollider_.get())
                if (const Actor* ga = ActorOf(g))
                    if (ga->kind == ActorKind::Body && ga->inWorld)
                        groundMoves = ga->kinematic ? ga->kinematicMoved : ga->object->isActive();
            if (inputsChanged || groundMoves || std::fabs(w->MotorTorque) > 1e-3f)
                rb->activate();
            else
                continue;
        }

        Vector3 mount = t->position();
        Quaternion rotation = t->rotation();
        Vector3 up = rotation * Vector3::up();
        Vector3 down = -up;
        float travel = std::max(w->suspensionDistance, 0.0f);
        Vector3 point, normal;
        float distance = 0;
        Collider* hitCollider = nullptr;
        const Actor* hitActor = nullptr;
        // A layer must pass both the collision matrix and the wheel's own groundLayers.
        uint32_t mask = Layers::CollisionMask(w->gameObject()->layer()) & w->groundLayers;
        // The ray reaches the bottom of a fully extended wheel, 0.3 + 0.5 = 0.8 m by default. It
        // ignores the wheel's own body, which would otherwise be hit first.
        bool hit = RayTest(impl, mount, down, travel + radius, mask, false, rb, point, normal, distance,
                           hitCollider, &hitActor);
        w->grounded_ = hit;
        w->groundCollider_.Reset(hitCollider);
        // In the air the suspension hangs at full travel and the anchor is dropped, so a landing
        // wheel is not pulled back to where it once stood.
        if (!hit) {
            w->centerDistance_ = travel;
            w->compression_ = 0.0f;
            w->suspensionForce_ = 0.0f;
            w->forwardSlip_ = w->sidewaysSlip_ = 0.0f;
            w->holding_ = false;
            spinFree(w, radius, w->MotorTorque);
            continue;
        }
        // With radius 0.5 and travel 0.3, a hit at 0.65 m puts the centre at 0.15 and compresses
        // by 0.15. A hit at 0.4 m gives -0.1: the centre is clamped to 0, compression is the full
        // 0.3 and bottomedBy is 0.1.
        float center = distance - radius;
        float bottomedBy = center < 0 ? -center : 0.0f;
        center = Mathf::Clamp(center, 0.0f, travel);
        w->centerDistance_ = center;
        w->compression_ = travel - center;
        w->groundPoint_ = point;
        w->groundNormal_ = normal;
        if (!dynamic) {
            w->suspensionForce_ = 0.0f;
            continue;
        }

        btVector3 p = ToBt(point), n = ToBt(normal);
        // Standing on another body (a trailer bed, a turning floor): its motion counts, and a dynamic
        // one takes the reaction.
        btRigidBody* ground = nullptr;
        btRigidBody* moving = nullptr;
        // Bullet takes the point as an offset from the centre of mass, hence the subtraction here
        // and in the force calls.
        btVector3 vRel = rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition());
        if (hitActor && hitActor->kind == ActorKind::Body) {
            btRigidBody* other = hitActor->rigid();
            vRel -= other->getVelocityInLocalPoint(p - other->getCenterOfMassPosition());
            moving = other;
            if (!hitActor->kinematic) ground = other;
        }

        // Suspension: spring on the compression, damper on the closing speed, a hard stop below.
        float closing = -vRel.dot(n);
        // Travel beyond the stop counts four times: 0.3 m of compression and 0.1 m bottomed at
        // 35000 N/m give 35000 * 0.7 = 24500 N before damping.
        float force =
            w->suspensionSpring * (w->compression_ + 4.0f * bottomedBy) + w->suspensionDamper * closing;
        // A fast rebound can make the damper term outweigh the spring; the ground cannot pull the
        // wheel down.
        force = std::max(force, 0.0f);
        w->suspensionForce_ = force;
        // The force stays in the body's total, where the second pass reads it to predict the
        // step's speed.
        rb->applyForce(n * force, p - rb->getCenterOfMassPosition());
        if (ground) {
            ground->applyForce(-n * force, p - ground->getCenterOfMassPosition());
            ground->activate();
        }

        // Tyre directions on the ground plane.
        Vector3 heading =
            rotation * (Quaternion::AngleAxis(w->SteerAngle, Vector3::up()) * Vector3::forward());
        btVector3 f = ToBt(heading);
        // Drops the part of the heading along the normal. If almost nothing is left, the wheel
        // points straight into or out of the ground and has no rolling direction, so it gets
        // suspension but no tyre force.
        f -= n * f.dot(n);
        if (f.length2() < 1e-8f) continue;
        f.normalize();
        btVector3 s = n.cross(f).normalized();

        float vLong = vRel.dot(f), vLat = vRel.dot(s);
        // Hold the ground only where it stands still: a moving platform carries the wheel along.
        const bool holds =
            !moving && w->BrakeTorque >= kHoldMinBrake && w->BrakeTorque >= std::fabs(w->MotorTorque);
        float holdF = 0.0f, holdS = 0.0f;
        if (!holds) {
            w->holding_ = false;
        } else if (!w->holding_) {
            // The first slow step only sets the anchor; the pull starts on the next one.
            if (vRel.length() < kHoldSpeed) {
                w->holding_ = true;
                w->holdPoint_ = point;
            }
        } else {
            const btVector3 off = p - ToBt(w->holdPoint_);
            if (off.length() > kHoldSlip) {
                w->holding_ = false;
            } else {
                // The pull is expressed as a ground speed, so it shares the tyre's grip limit. At
                // 0.05 m ahead of the anchor and a 0.02 s step it is -0.05 * 0.2 / 0.02 = -0.5
                // m/s, or 0.01 m back per step.
                holdF = -off.dot(f) * kHoldShare / dt;
                holdS = -off.dot(s) * kHoldShare / dt;
            }
        }
        float speedRef = std::max(std::fabs(vLong), 1.0f);
        w->sidewaysSlip_ = std::fabs(vLat) / speedRef;
        // slipping_ is last step's verdict. A tyre that held counts as zero slip, so it gets the
        // grip at the start of the curve until it breaks away.
        w->forwardSlip_ = w->slipping_ ? std::fabs(w->spin_ * radius - vLong) / speedRef : 0.0f;
        float load = std::min(force, std::max(w->MaxLoad, 0.0f));
        // From here on forces are impulses over the step, hence the factor dt.
        float gripF = w->forwardFriction.Evaluate(w->forwardSlip_) * load * dt;
        float gripS = w->sidewaysFriction.Evaluate(w->sidewaysSlip_) * load * dt;
        float motor = w->MotorTorque / radius * dt;
        float brake =
            (std::max(w->BrakeTorque, 0.0f) / radius + std::max(w->rollingResistance, 0.0f) * force) * dt;
        // The brake may add or take away its budget around the motor's push, within grip. Motor
        // 10, brake 4 and grip 12 give a range of 6 to 12. With neither motor nor resistance both
        // ends are 0 and the wheel rolls freely.
        float lo = std::max(motor - brake, -gripF), hi = std::min(motor + brake, gripF);
        // The motor beats brake and grip together: motor 20, brake 4 and grip 12 give 16 to 12, so
        // the tyre pushes with its full 12 in the motor's direction.
        if (lo > hi) lo = hi = (motor > 0 ? gripF : -gripF);

        WheelSolve ws;
        ws.wheel = w;
        ws.rb = rb;
        ws.bodyIndex = body->creationIndex();
        ws.contact = p;
        ws.fwd = f;
        ws.side = s;
        ws.ground = ground;
        ws.moving = moving;
        // Speed change along the direction per unit impulse; a dynamic ground body adds its own
        // share because it yields too.
        ws.denomF = rb->computeImpulseDenominator(p, f);
        ws.denomS = rb->computeImpulseDenominator(p, s);
        if (ground) {
            ws.denomF += ground->computeImpulseDenominator(p, f);
            ws.denomS += ground->computeImpulseDenominator(p, s);
        }
        ws.loF = lo;
        ws.hiF = hi;
        ws.gripF = gripF;
        ws.gripS = gripS;
        ws.accF = 0;
        ws.accS = 0;
        ws.holdF = holdF;
        ws.holdS = holdS;
        ws.order = solves.size();
        solves.push_back(ws);
    }
    if (solves.empty()) return;

    // Solve the tyres of each body together, against the velocity the step would otherwise reach
    // (gravity, suspension and every other force included), so a braked body stops exactly.
    std::sort(solves.begin(), solves.end(), [](const WheelSolve& x, const WheelSolve& y) {
        // std::sort does not keep equal elements in order, so the registration order decides
        // within a body. Sorting also makes a body's contacts adjacent, as the grouping below
        // needs.
        return x.bodyIndex != y.bodyIndex ? x.bodyIndex < y.bodyIndex : x.order < y.order;
    });
    size_t begin = 0;
    while (begin < solves.size()) {
        size_t end = begin;
        btRigidBody* rb = solves[begin].rb;
        while (end < solves.size() && solves[end].rb == rb)
            ++end;
        // lin and ang are working copies. The body itself gets the summed result as forces at the
        // end.
        btVector3 lin = rb->getLinearVelocity() + rb->getTotalForce() * rb->getInvMass() * dt;
        btVector3 ang = rb->getAngularVelocity() + rb->getInvInertiaTensorWorld() * rb->getTotalTorque() * dt;
        const btScalar invMass = rb->getInvMass();
        const btMatrix3x3& invI = rb->getInvInertiaTensorWorld();
        // Contact speed along d relative to the ground; ang.dot(r x d) is the part that comes from
        // the body's turning.
        auto speed = [&](const btVector3& d, const btVector3& rxd, float ground) {
            return lin.dot(d) + ang.dot(rxd) - ground;
        };
        auto push = [&](const btVector3& d, const btVector3& angD, float impulse) {
            lin += d * (invMass * impulse);
            ang += angD * impulse;
        };
        for (size_t i = begin; i < end; ++i) {
            WheelSolve& ws = solves[i];
            btVector3 r = ws.contact - rb->getCenterOfMassPosition();
            ws.rxF = r.cross(ws.fwd);
            ws.rxS = r.cross(ws.side);
            ws.angF = invI * ws.rxF;
            ws.angS = invI * ws.rxS;
            ws.groundF = ws.holdF;
            ws.groundS = ws.holdS;
            if (ws.moving) {
                btVector3 g =
                    ws.moving->getVelocityInLocalPoint(ws.contact - ws.moving->getCenterOfMassPosition());
                ws.groundF += g.dot(ws.fwd);
                ws.groundS += g.dot(ws.side);
            }
            // The motor's push goes in first; the brake then holds within its budget around it.
            float motor = ws.wheel->MotorTorque / std::max(ws.wheel->Radius, 0.01f) * dt;
            ws.accF = Mathf::Clamp(motor, ws.loF, ws.hiF);
            push(ws.fwd, ws.angF, ws.accF);
        }
        for (int it = 0; it < kFrictionIterations; ++it) {
            for (size_t i = begin; i < end; ++i) {
                WheelSolve& ws = solves[i];
                // An empty range means the impulse is already fixed, for a freely rolling or
                // overpowered wheel.
                if (ws.loF < ws.hiF && ws.denomF > 0) {
                    // The running total is clamped, not the correction, so a later sweep can take
                    // back an earlier push. From 0, a speed of 2 m/s and a denominator of 0.001
                    // ask for -2000 N s; a lower limit of -1500 leaves -1500.
                    float next =
                        Mathf::Clamp(ws.accF - speed(ws.fwd, ws.rxF, ws.groundF) / ws.denomF, ws.loF, ws.hiF);
                    push(ws.fwd, ws.angF, next - ws.accF);
                    ws.accF = next;
                }
                if (ws.denomS > 0) {
                    float next = Mathf::Clamp(ws.accS - speed(ws.side, ws.rxS, ws.groundS) / ws.denomS,
                                              -ws.gripS, ws.gripS);
                    push(ws.side, ws.angS, next - ws.accS);
                    ws.accS = next;
                }
            }
        }
        for (size_t i = begin; i < end; ++i) {
            WheelSolve& ws = solves[i];
            WheelPhysics* w = ws.wheel;
            btVector3 impulse = ws.fwd * ws.accF + ws.side * ws.accS;
            // Dividing by dt turns the impulse into a force that yields the same impulse over the
            // step.
            rb->applyForce(impulse / dt, ws.contact - rb->getCenterOfMassPosition());
            if (ws.ground) {
                ws.ground->applyForce(-impulse / dt, ws.contact - ws.ground->getCenterOfMassPosition());
                ws.ground->activate();
            }
            // Spin: rolling with the ground while the tyre holds, else driven by the torques left over.
            float radius = std::max(w->Radius, 0.01f);
            // groundF includes the anchor's pull, so holdF is added back to leave the speed over
            // the ground alone.
            float vAfter = speed(ws.fwd, ws.rxF, ws.groundF) + ws.holdF;
            // The small margin absorbs rounding at the limit. A tyre without grip counts as
            // slipping.
            bool saturated = ws.gripF > 0 ? std::fabs(ws.accF) >= ws.gripF * 0.999f : true;
            w->slipping_ = saturated;
            if (!saturated) {
                w->spin_ = vAfter / radius;
                w->rpm_ = w->spin_ * kRadPerSecToRpm;
            } else {
                // The tyre force acts back on the wheel: 1000 N m of motor against 1000 N at 0.5 m
                // leaves 500 N m to spin it up, before the brake.
                spinFree(w, radius, w->MotorTorque - ws.accF / dt * radius);
            }
        }
        begin = end;
    }
}

// The old centre is saved before the new one is computed, giving callers the two latest positions.
void PhysicsAccess::PostStepWheels(PhysicsImpl& impl) {
    for (WheelPhysics* w : impl.wheels) {
        const Transform* t = w->transform();
        w->previousPosition_ = w->position_;
        w->position_ = t->position() - t->up() * w->centerDistance_;
    }
}

} // namespace detail
} // namespace engine
