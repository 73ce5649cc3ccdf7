#include "game/specializations/DayTime.h"

#include <gtest/gtest.h>

namespace {

// The triple comes back in the order it went in: a reader that mixed up days and minutes would turn
// day 3, 07:45 into day 45.
TEST(DayTime, GetReturnsWhatWasSetInDaysHoursMinutesOrder) {
    DayTime::SetDayTime(3, 7, 45);
    EXPECT_EQ(DayTime::GetDayTime(), (DayTime::Triple{3, 7, 45}));
    EXPECT_EQ(DayTime::Days, 3);
    EXPECT_EQ(DayTime::Hours, 7);
    EXPECT_EQ(DayTime::Minutes, 45);

    DayTime::SetDayTime(0, 0, 0);
    EXPECT_EQ(DayTime::GetDayTime(), (DayTime::Triple{0, 0, 0}));
}

} // namespace
