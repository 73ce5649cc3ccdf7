// The player's build compiles asserts out. This file is built on its own, with asserts off, in every
// build that has tests, so what the player's build does with an assert is checked too. It uses only
// code that behaves the same either way from the libraries it links (the log, the handle table), and
// instantiates the inline code it tests (the macros, Handle<T>) here, with asserts off.
#undef FARM_ASSERTS
#define FARM_ASSERTS 0
#include "platform/core/Check.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

int ReturnsOnFailedCheck(int value, int* reached) {
    FARM_CHECK_OR_RETURN(value > 0, -1, "value must be positive");
    *reached += 1;
    return value;
}

const int kExpectLine = __LINE__ + 2;
int ReturnsOnMissedExpectation(int index, int* reached) {
    FARM_EXPECT_OR_RETURN(index >= 0 && index < 4, -1, Str("index ", index, " of 4"));
    *reached += 1;
    return index;
}

struct LogCapture {
    std::vector<LogEntry> entries;
    int id = Log::AddListener([this](const LogEntry& e) { entries.push_back(e); });
    ~LogCapture() { Log::RemoveListener(id); }
};

// A handle target with nothing behind it but the handle slot.
struct Target : Object {
    int value = 7;
};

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

TEST(AssertsOff, AMissedExpectationLogsOnceWithFileAndLineAndReturnsEveryTime) {
    LogCapture capture;
    int reached = 0;
    EXPECT_EQ(ReturnsOnMissedExpectation(2, &reached), 2);
    EXPECT_TRUE(capture.entries.empty());
    EXPECT_EQ(ReturnsOnMissedExpectation(4, &reached), -1);
    EXPECT_EQ(ReturnsOnMissedExpectation(-1, &reached), -1);
    EXPECT_EQ(reached, 1) << "a missed expectation must return before the body";
    ASSERT_EQ(capture.entries.size(), 1u) << "one line per call site, not per failure";
    const LogEntry& e = capture.entries[0];
    EXPECT_EQ(e.level, LogLevel::Error);
    EXPECT_NE(e.message.find("tests/platform/core/AssertsOffTest.cpp:" + std::to_string(kExpectLine)),
              std::string::npos)
        << e.message;
    EXPECT_NE(e.message.find("index 4 of 4"), std::string::npos) << e.message;
}

TEST(AssertsOffDeathTest, FollowingADeadHandleStopsWithItsReasonInsteadOfReadingNull) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handle<Target> live;
    {
        Target t;
        live.Reset(&t);
        EXPECT_EQ(live->value, 7);
        EXPECT_EQ((*live).value, 7);
    }
    const Handle<Target> dead = live;
    EXPECT_DEATH((void)dead->value,
                 "platform/core/Handle.h:[0-9]+: .*Handle<[{}a-z: ]*Target>: the target is destroyed");
    EXPECT_DEATH((void)(*dead).value, "Handle<[{}a-z: ]*Target>: the target is destroyed");
    EXPECT_DEATH((void)Handle<Target>()->value,
                 "Handle<[{}a-z: ]*Target>: the target is destroyed or was never set");
}
