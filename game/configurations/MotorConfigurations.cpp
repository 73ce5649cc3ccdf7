/*
 * Keeps a vehicle's chosen motor variant in one stored index, from which both the engine values
 * and the visible engine parts are derived.
 */
#include "game/configurations/MotorConfigurations.h"

#include "game/specializations/MotorDataListener.h"
#include "game/configurations/VariantIndex.h"

void MotorConfigurations::SetCurrentMotorConfigurationIndex(int32_t value) {
    // With three variants, 3 or 7 gives 0 and -1 gives 2; the index must be stored before the call
    // below, which reads it.
    currentMotorConfigurationIndex = WrapVariantIndex(value, motorConfiguration.size());
    MotorConfigurationChanged();
}

std::tuple<int32_t, float, float, float, float> MotorConfigurations::GetEngineValues() const {
    // The template must list a variant; an index stored outside the list reads as a dead engine rather
    // than past the end of the array.
    if (currentMotorConfigurationIndex < 0 ||
        currentMotorConfigurationIndex >= static_cast<int32_t>(motorConfiguration.size()))
        return {0, 0.0f, 0.0f, 0.0f, 0.0f};
    const MotorConfiguration& m =
        motorConfiguration[static_cast<std::size_t>(currentMotorConfigurationIndex)];
    return {m.hp, m.accelerateSpeed, m.maxMagnitude, m.minMagnitude, m.brakeTorque};
}

void MotorConfigurations::MotorConfigurationChanged() {
    if (MotorDataListener* drive = GetComponent<MotorDataListener>()) drive->UpdateMotorData();
    // One pass suffices only while no two variants share a parts object, as the later entry would
    // decide its state. Null handles are skipped.
    for (std::size_t i = 0; i < motorConfiguration.size(); ++i)
        if (engine::GameObject* parts = motorConfiguration[i].parts.get())
            parts->SetActive(static_cast<int32_t>(i) == currentMotorConfigurationIndex);
}

// Applies the template's index unwrapped, so one outside the list hides every variant's parts.
void MotorConfigurations::Start() {
    MotorConfigurationChanged();
}
