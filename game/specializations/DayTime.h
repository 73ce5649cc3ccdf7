#pragma once
// The current game time for any reader, mirrored by the clock (DayNightManager) whenever it changes.
// A static holder: there is one game clock, and a reader must not need to find the scene's Canvas.
#include <cstdint>

struct DayTime {
    DayTime() = delete;

    struct Triple {
        int32_t days = 0;
        int32_t hours = 0;   // 0 ... 23
        int32_t minutes = 0; // 0 ... 59
        bool operator==(const Triple&) const = default;
    };

    static inline int32_t Days = 0;
    static inline int32_t Hours = 0;
    static inline int32_t Minutes = 0;

    static void SetDayTime(int32_t days, int32_t hours, int32_t minutes);
    // (days, hours, minutes), in that order.
    static Triple GetDayTime();
};
