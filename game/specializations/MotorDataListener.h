#pragma once
// The component that drives with its object's motor variant (a vehicle's drive model). The motor
// variants tell it when the selection changes; through this base they need not know the vehicle code.
class MotorDataListener {
public:
    // Re-reads the engine data of the current motor variant.
    virtual void UpdateMotorData() = 0;

protected:
    ~MotorDataListener() = default;
};
