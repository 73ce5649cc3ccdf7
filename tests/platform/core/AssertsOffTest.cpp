// The player's build compiles asserts out. This file is built on its own, with asserts off, in every
// build that has tests, so what the player's build does with an assert is checked too.
#undef FARM_ASSERTS
#define FARM_ASSERTS 0
#include "platform/core/Check.h"

#include <gtest/gtest.h>

namespace {

int ReturnsOnFailedCheck(int value, int* reached) {
    FARM_CHECK_OR_RETURN(value > 0, -1, "value must be positive");
    *reached += 1;
    return value;
}

} // namespace

TEST(AssertsOff, AnAssertIsCompiledOutWithoutEvaluatingItsConditionOrMessage) {
    int evaluated = 0;
    FARM_ASSERT(++evaluated > 5, (++evaluated, "never built"));
    EXPECT_EQ(evaluated, 0);
}

TEST(AssertsOff, ACheckStillReturnsWhenAssertsAreOff) {
    int reached = 0;
    EXPECT_EQ(ReturnsOnFailedCheck(-3, &reached), -1);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(ReturnsOnFailedCheck(4, &reached), 4);
    EXPECT_EQ(reached, 1);
}
