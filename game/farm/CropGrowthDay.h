#pragma once
// The crops grow once a game day: every morning at 06:00 the field terrain's crop grid starts one
// growth pass. Six o'clock is after the sunrise blend has begun, so the player sees the field change in
// daylight, and the count of mornings does not jump when the clock is restored at start (a game loaded
// at 14:00 on day 3 has had day 3's growth already and waits for day 4's morning).
//
// On the field terrain's object, beside TerrainCropExpansion; the clock is the DayNightManager on
// "Canvas". The clock moves at most a minute a frame, so one morning is never skipped.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>

class DayNightManager;

class CropGrowthDay : public engine::Component {
public:
    static constexpr int32_t kGrowthHour = 6;

    // The mornings counted so far: the days since the start, less one before the growth hour.
    static int64_t MorningOf(int32_t days, int32_t hours) {
        return int64_t(days) - (hours < kGrowthHour ? 1 : 0);
    }

    void Update() override;

    int32_t growthPassesStarted() const { return started_; }

private:
    engine::Handle<DayNightManager> clock_;
    bool synced_ = false;
    int64_t morning_ = 0;
    int32_t started_ = 0;
};
