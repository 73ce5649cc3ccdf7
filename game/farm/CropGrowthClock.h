#pragma once
// The crops grow on the game clock: at every third hour of game time (00:00, 03:00, ..., 21:00, counted
// as 3-hour periods since day 0) the field terrain's crop grid starts one growth pass. Ten passes take a
// fresh plant (-1) to ripe (9), so a crop sown in the morning is ripe about noon of the next day, 27 to
// 30 game hours later: at the fastest time speed (half a second a game minute) one pass every 90 real
// seconds and 13.5 to 15 real minutes from sowing to harvest, at the starting speed (12 seconds a game
// minute) one every 36 minutes.
//
// The count of periods does not jump when the clock is restored at start: a game saved at 14:10 and
// loaded has had the 12:00 pass already and grows next at 15:00, as it would have played on. A clock
// set back (a new game) counts on from where it now is.
//
// On the field terrain's object, beside TerrainCropExpansion; the clock is the DayNightManager on
// "Canvas". The clock moves at most a minute a frame, so no period is ever skipped.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>

class DayNightManager;

class CropGrowthClock : public engine::Component {
public:
    // Game hours between two growth passes; a divisor of 24, so the passes fall at the same hours
    // every day.
    static constexpr int32_t kGrowthIntervalHours = 3;

    // The periods begun since day 0, 00:00: the one a clock reading at (days, hours) lies in.
    static int64_t PeriodOf(int32_t days, int32_t hours) {
        return (int64_t(days) * 24 + hours) / kGrowthIntervalHours;
    }

    // A time of the clock, whole hours.
    struct Time {
        int32_t days = 0, hours = 0;
        bool operator==(const Time&) const = default;
    };
    // When the pass after a clock reading at (days, hours) starts: the next period's first hour.
    static Time NextPassAfter(int32_t days, int32_t hours) {
        const int64_t h = (PeriodOf(days, hours) + 1) * kGrowthIntervalHours;
        return {static_cast<int32_t>(h / 24), static_cast<int32_t>(h % 24)};
    }

    void Update() override;

    // Passes started since the scene began (none at start).
    int32_t growthPassesStarted() const { return started_; }
    // When the next pass starts, from the clock as it reads now; false without a clock.
    bool NextPass(Time& at) const;

private:
    const DayNightManager* Clock();

    engine::Handle<DayNightManager> clock_;
    bool looked_ = false, synced_ = false;
    int64_t period_ = 0;
    int32_t started_ = 0;
};
