#pragma once
// One motor variant of a driven vehicle: the engine data the drive model reads and the engine parts that
// are only visible while this variant is selected. Authored with the vehicle's template.
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <string>

struct MotorConfiguration {
    std::string name;                         // shown in the store as written (not a localization key)
    engine::Handle<engine::GameObject> parts; // engine parts shown only while this variant is selected
    int32_t hp = 0;                           // engine power; the drive model derives its torques from it
    float accelerateSpeed = 0.0f;             // torque increase per second at full throttle
    float maxMagnitude = 0.0f;                // forward speed cap, metres per second (store shows it x 5.1)
    float minMagnitude = 0.0f;                // speed cap factor while rolling backwards
    float brakeTorque = 0.0f;                 // full brake torque of the wheels
};
