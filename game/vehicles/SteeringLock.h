#pragma once
// How far the wheels may turn at a speed. At full lock a vehicle turns on the tightest circle its
// wheels allow; at road speed that circle asks far more sideways grip than the tyres and the vehicle's
// track can give, and it rolls over. A real tractor's steering gets heavy and its lock short at speed;
// here the lock is cut so that a full turn never asks more than maxLateralAcceleration of the vehicle:
// at walking pace the full lock is left, at top speed a few degrees.
#include <vector>

namespace engine {
class Transform;
}
class Wheels;

struct SteeringLock {
    // m/s^2: a fraction of what tips the farm's narrowest, tallest vehicle over on level ground, with
    // room for the lean on its springs and for bumps.
    static constexpr float maxLateralAcceleration = 3.0f;

    // The largest steer angle (degrees, >= 0) at `speed` (m/s, either sign) for a vehicle whose full
    // lock is maxAngle and whose wheels turn it on a circle of radius effectiveWheelbase / tan(angle).
    static float Limit(float maxAngle, float speed, float effectiveWheelbase);

    // The effective wheelbase (metres) of a wheel layout, in `vehicle`'s frame: the spread of the
    // wheels along the vehicle divided by how differently its front-most and rear-most wheels steer
    // (a front-steered tractor: its wheelbase; a vehicle steering at both ends: half of it). 0 when
    // the wheels do not steer the vehicle round (no wheels, or all steering alike).
    static float EffectiveWheelbase(const std::vector<Wheels>& wheels, const engine::Transform& vehicle);
};
