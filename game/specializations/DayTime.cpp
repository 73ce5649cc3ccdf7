/*
 * Copies the time into shared static fields and returns them together by value.
 */
#include "game/specializations/DayTime.h"

void DayTime::SetDayTime(int32_t days, int32_t hours, int32_t minutes) {
    Days = days;
    Hours = hours;
    Minutes = minutes;
}

DayTime::Triple DayTime::GetDayTime() {
    return {Days, Hours, Minutes};
}
