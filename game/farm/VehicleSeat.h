#pragma once
// Who sits where, owned by the scene controller: the walking player or the driver of the active
// vehicle. It routes the controls of each state (the joystick and looking about on foot; the
// accelerate and steering sliders with their spring-back and the steering lag while driving), gets in
// (the enter button, the vehicle-change button from foot), changes vehicle, gets out, finds the nearest
// vehicle while walking, and passes night changes on to the driven vehicle's lamps. The state it works
// on (walking, the active vehicle number, the spring-back flags, the nearest vehicle) is the scene
// controller's, where the dump and the vehicles read it.
#include <cstdint>

class GameController;
class TractorController;

struct DrivingSettings {
    float vehicleSearchRadius = 2.5f;
    float accelerateSpringRate = 2.0f; // per second
    float steeringSpringRate = 3.0f;   // per second
    float steeringLagRate = 4.0f;      // per second
    // The reverse side of the accelerate slider is short; its travel reaches the vehicle this many
    // times over.
    float reverseGain = 5.0f;
    // A springing slider closer to 0 than this snaps to 0 and stops.
    float snapToZero = 0.01f;
};

class VehicleSeat {
public:
    explicit VehicleSeat(GameController& hub) : hub_(hub) {}

    DrivingSettings settings;

    // The frame's routing: on foot the joystick and looking; driving the sliders' spring-back and the
    // steering lag.
    void WalkingFrame();
    void DrivingFrame(TractorController& vehicle);

    void AccelerateSlider();
    void AccelerateSliderDown();
    void AccelerateSliderUp();
    void SteerSliderDown();
    void SteerSliderUp();
    void ChangeTractor();
    void ChangeCamerButton();
    void PlayerJump();
    void PlayerFlasLight();
    void EnterTractor();
    void ExitTractor();
    void OnIsNightChanged(bool value);
    // Both vehicle-change buttons show while there is a vehicle to change to.
    void CheckTractorChangeButton();
    // Finds the nearest vehicle within the search radius of the player and shows the enter button
    // when there is one.
    void VehicleFinder();

private:
    // Walking to driving vehicle `index`: it is entered, the character destroyed, the driving panel shown.
    void StartDriving(int32_t index);
    // The attach offer withdrawn, then ZeroDrivingSliders().
    void ResetDrivingSliders();
    // Spring-back off, both driving sliders at 0 (their value-changed events reach the vehicle).
    void ZeroDrivingSliders();

    GameController& hub_;
};
