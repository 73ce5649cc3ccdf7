#include "game/farm/CropGrowthDay.h"

#include "game/farm/DayNightManager.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/core/GameObject.h"

void CropGrowthDay::Update() {
    // Looked up by name once, on the first frame: a search of a scene with a field of crops in it is
    // not for every frame. A scene without the clock has no mornings.
    if (!synced_)
        if (engine::GameObject* canvas = engine::GameObject::Find(WellKnownNames::canvas))
            clock_.Reset(canvas->GetComponent<DayNightManager>());
    const DayNightManager* clock = clock_.get();
    if (!clock) {
        SetEnabled(false);
        return;
    }
    const int64_t morning = MorningOf(clock->Days(), clock->Hours());
    // The first frame after every start-up call: by now the clock has been restored.
    if (!synced_) {
        synced_ = true;
        morning_ = morning;
        return;
    }
    if (morning > morning_) {
        if (TerrainCropExpansion* crops = GetComponent<TerrainCropExpansion>()) {
            crops->UpdateCrops();
            ++started_;
        }
    }
    // A clock set back (a new game) counts on from where it now is.
    morning_ = morning;
}
