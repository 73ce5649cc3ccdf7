#pragma once
// The motor variants of a driven vehicle, next to its TractorController. Selecting a variant hands its
// engine data to the drive model at once and shows only that variant's engine parts.
#include "game/specializations/MotorConfiguration.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <tuple>
#include <vector>

class MotorConfigurations : public engine::Component {
public:
    std::vector<MotorConfiguration> motorConfiguration; // template content; at least one variant
    int32_t currentMotorConfigurationIndex = 0;         // the template's starting variant

    int32_t CurrentMotorConfigurationIndex() const { return currentMotorConfigurationIndex; }
    // Wraps past either end of the list (past the last gives 0, below 0 gives the last), then applies.
    void SetCurrentMotorConfigurationIndex(int32_t value);

    // hp, accelerateSpeed, maxMagnitude, minMagnitude, brakeTorque of the current variant (all zero when
    // the list is empty or the index lies outside it).
    std::tuple<int32_t, float, float, float, float> GetEngineValues() const;

    // Applies the current variant: the drive model on this object re-reads the engine values, then only
    // the current variant's parts stay shown.
    void MotorConfigurationChanged();

    void Start() override;
};
