#include "game/farm/CropGrowthClock.h"

#include "game/farm/DayNightManager.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/core/GameObject.h"

const DayNightManager* CropGrowthClock::Clock() {
    // Looked up by name once: a search of a scene with a field of crops in it is not for every frame.
    if (!looked_) {
        looked_ = true;
        if (engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas))
            clock_.Reset(canvas->GetComponent<DayNightManager>());
    }
    return clock_.get();
}

bool CropGrowthClock::NextPass(Time& at) const {
    const DayNightManager* clock = clock_.get();
    if (!clock) return false;
    at = NextPassAfter(clock->Days(), clock->Hours());
    return true;
}

void CropGrowthClock::Update() {
    // A scene without the clock has no growth times.
    const DayNightManager* clock = Clock();
    if (!clock) {
        SetEnabled(false);
        return;
    }
    const int64_t period = PeriodOf(clock->Days(), clock->Hours());
    // The first frame after every start-up call: by now the clock has been restored.
    if (!synced_) {
        synced_ = true;
        period_ = period;
        return;
    }
    if (period > period_) {
        if (TerrainCropExpansion* crops = GetComponent<TerrainCropExpansion>()) {
            crops->UpdateCrops();
            ++started_;
        }
    }
    period_ = period;
}
