#pragma once
// The drive model of a driven vehicle: the motor's numbers, the throttle and steering inputs, the
// torque ramp and its caps, braking and the brake lamps, the measured and capped ground speed, and the
// wheel and articulated-joint updates of each physics step. It owns the drive's runtime state; the
// template's drive fields (wheels, steering layout and lock, bodies, joint, brake lamps) and the
// shared speed cap (maxMagnitude) and displayed speed (kph) stay on the TractorController it serves.
// Each step is one function, called by the controller in its frame order.
#include "platform/math/Color.h"

class TractorController;

class VehicleDrive {
public:
    // The drive's tuning, the same for every vehicle.
    struct Settings {
        float speedDisplayFactor = 5.1f;   // metres per second to the displayed speed (the store's too)
        int torquePerHp = 200;             // forward torque cap per horsepower
        int reverseTorquePerHp = -150;     // reverse torque cap per horsepower
        float torqueDeadband = 10.0f;      // a smaller torque counts as none while braking
        float brakeSpeed = 0.08f;          // m/s against the throttle before the brakes act
        float brakeTorqueShare = 0.75f;    // braking ends once the torque has turned this far round
        float parkingSteerDeadband = 0.1f; // with the throttle released, less steering holds the brake
        float lockShrink = 4.0f;           // the lock at top speed is 1 - 1 / lockShrink of the full one
        int solverIterations = 20;         // for every body of the vehicle
        float parkedMotorTorque = 1e-7f;   // what a parked driven wheel keeps beside the full brake
        float parkedSpeed = 0.2f;          // m/s a vehicle keeps rolling at when left
        engine::Color brakeLampOn{200, 0, 0, 1};
        engine::Color brakeLampOff{0, 0, 0, 1};
    };

    explicit VehicleDrive(TractorController& tc);
    VehicleDrive(TractorController& tc, Settings settings);

    // ---- start-up and motor ----
    // The brake torque to start with, the bodies' solver iterations, the driven wheels held.
    void StartUp();
    // Copies the selected motor variant into the drive.
    void UpdateMotorData();
    // The torque divider of the steering layout.
    void CalculateTorqueDivider();

    // ---- per frame, in this order ----
    // Direction of travel and displayed speed from the main body.
    void MeasureSpeed();
    void CalculateTorque();
    void ManageBrake();
    // The throttle smoothed over about a second; it scales the speed cap.
    void SmoothInput();
    // Caps the main body's speed by the direction of travel, then measures the capped speed.
    void CapSpeed();

    // ---- per physics step ----
    // Steering, torque and brake to every wheel, and the frame joint of an articulated vehicle.
    void Steer();

    // ---- leaving ----
    // One wheel update with the undivided torque and the full brake, steering as the input stands.
    void ResetWheelTorque();
    // The wheels hold with the full brake, inputs released, steering straight.
    void Park();
    // The vehicle keeps rolling at no more than the parked speed.
    void SlowToParkedSpeed();

    // Limits the main body's speed to |limit|; a negative limit turns the velocity around.
    void CapMainBodySpeed(float limit);

    // ---- state ----
    float verticalInput = 0.0f;          // throttle: positive forward, negative reverse
    float horizontalInput = 0.0f;        // steering, normally -1 ... 1
    float currentTorque = 0.0f;          // motor torque demand, signed
    float currentBrakeTorque = 0.0f;     // handed to the wheels
    float verticalInputMagnitude = 1.0f; // throttle smoothed

    int Hp() const { return hp; }
    float AccelerateSpeed() const { return accelerateSpeed; }
    float MinMagnitude() const { return minMagnitude; }
    float BrakeTorque() const { return brakeTorque; }
    float MaxTorque() const { return maxTorque; }
    float MinTorque() const { return minTorque; }
    float SaveMaxMagnitude() const { return saveMaxMagnitude; }
    int Is4WD() const { return is4WD; }
    bool IsBrake() const { return isBrake; }
    float TractorDirection() const { return tractorDirection; }
    float CurrentMagnitude() const { return currentMagnitude; }
    const Settings& settings() const { return settings_; }
    // Tuning a vehicle may change from its template; read at each step.
    Settings& settings() { return settings_; }

private:
    TractorController& tc;
    Settings settings_;

    // From the motor variant.
    int hp = 0;
    float accelerateSpeed = 0.0f;
    float minMagnitude = 0.0f;     // the reverse cap's factor
    float brakeTorque = 0.0f;      // full brake; also the rate at which braking cancels torque
    float maxTorque = 0.0f;        // torquePerHp x hp
    float minTorque = 0.0f;        // reverseTorquePerHp x hp
    float saveMaxMagnitude = 0.0f; // the motor's own speed cap
    int is4WD = 0;                 // torque divider of the layout

    bool isBrake = false;          // the throttle opposes the direction of travel
    float tractorDirection = 0.0f; // forward speed in the vehicle's own frame
    float currentMagnitude = 0.0f; // ground speed after the cap
};
