#pragma once
// The rear hitch lift: the bottom arms' range, rest pose and angle, and their travel. The work button
// lowers a mounted implement or header into work or lifts it out (starting or stopping its work and
// changing the vehicle's speed cap), the arms then turn a little every frame until the implement is
// at its working or transport height or the arm at its stop; a trailed implement is switched on and
// off without moving any arm. The arm node and its authored range are the template's, on the
// TractorController, which also keeps whether the arms are lowered (backBottomArmLower).
#include "platform/math/Quaternion.h"

class TractorController;

class VehicleArms {
public:
    struct Settings {
        float armSpeed = 20.0f;         // degrees per second of travel
        float headerRaiseSpeed = 30.0f; // degrees per second of frame time a header mount is raised by
    };

    explicit VehicleArms(TractorController& tc);
    VehicleArms(TractorController& tc, Settings settings);

    // At start-up: the range sorted and the rest pose, read from the arm as the template placed it.
    void SetUpBottomArms();
    // Before a saved vehicle's start-up: the range sorted even without an arm, the rest pose with one.
    void SetUpBeforeLoad();

    // Toggles a mounted implement or header between lowered-and-working and raised-and-idle.
    void LowerBackBottomArms();
    // Toggles work of a trailed implement; no arm moves.
    void TrailedImplementStartStop();
    // One frame of bottom arm travel.
    void UpdateJoints();
    // Bottom arms back at rest and idle at once, the speed cap back to the motor's.
    void ResetBottomArmBack();
    // The header mount is raised until the hitch sits above the header's minHeight, or the arm is at its
    // stop.
    void RaiseHeaderMount(float minHeight);
    // The arms start travelling (a mounted implement or header has just been coupled).
    void StartTravel() { updateJoints = true; }

    bool UpdatingJoints() const { return updateJoints; }
    float RotationAmount() const { return rotationAmount; }
    float BottomArmMinRot() const { return bottomArmMinRot; }
    float BottomArmMaxRot() const { return bottomArmMaxRot; }
    const Settings& settings() const { return settings_; }
    // Tuning a vehicle may change from its template; read at each step.
    Settings& settings() { return settings_; }

private:
    TractorController& tc;
    Settings settings_;

    engine::Quaternion BottomBackStartRot{}; // the arms' rest local rotation
    float bottomArmMinRot = 0.0f;            // the authored range, sorted
    float bottomArmMaxRot = 0.0f;
    float rotationAmount = 0.0f; // the arm angle about its local X axis, -180 ... 180
    bool updateJoints = false;   // the arms are travelling
};
