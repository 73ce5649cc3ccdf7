// The error layer: warnings once per key, run-time checks that log once per call site and return, a
// caller's mistake that stops a test build, and asserts that abort with their reason; and the world's
// rule that systems leave before they go. What the player's build does is in AssertsOffTest.cpp.
#include "CoreFixture.h"

#include "platform/core/Check.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Every message written while it lives.
struct LogCapture {
    // Declared ahead of id, because members are built in this order and the listener needs a
    // vector to push into.
    std::vector<LogEntry> entries;
    // The listener keeps this object's address, so a capture has to stay where it was built; the
    // tests hold it as a plain local.
    int id = Log::AddListener([this](const LogEntry& e) { entries.push_back(e); });
    ~LogCapture() { Log::RemoveListener(id); }
    // Counts messages, not occurrences: a message that holds the text twice still adds one.
    int Count(const std::string& text) const {
        int n = 0;
        for (const LogEntry& e : entries)
            if (e.message.find(text) != std::string::npos) ++n;
        return n;
    }
};

// Names the line of the check two lines down, which the test looks for in the log. Anything
// inserted between this line and the check must be matched by a larger offset.
const int kGuardLine = __LINE__ + 2;
int Halve(int x) {
    FARM_CHECK_OR_RETURN(x % 2 == 0, -1, "Halve wants an even number");
    return x / 2;
}

// Same offset rule as kGuardLine. The guard tests the pointer itself, so null is the failing case,
// and the message carries the value that could not be stored.
const int kVoidGuardLine = __LINE__ + 2;
void Store(int* into, int value) {
    FARM_CHECK_OR_RETURN_VOID(into, Str("nowhere to store ", value));
    *into = value;
}

// The offset is 3 here because the increment stands before the expectation. That order also means
// reached counts calls, missed expectations included.
const int kExpectLine = __LINE__ + 3;
int Third(int x, int* reached) {
    ++*reached;
    FARM_EXPECT_OR_RETURN(x % 3 == 0, -1, Str("Third of ", x));
    return x / 3;
}

// Lives in an unnamed namespace, so its printed type name carries a qualifier such as
// {anonymous}::, which the patterns below allow for with [{}a-z: ]*.
struct Target : Component {};

} // namespace

TEST(LogOnce, WritesTheFirstMessageOfEachKeyOnly) {
    LogCapture capture;
    // Both functions share one signature, so a pointer to each lets the same steps run for
    // warnings and for errors.
    struct Case {
        bool (*write)(std::string_view, std::string_view);
        LogLevel level;
    };
    for (const Case& c : {Case{&Log::WarnOnce, LogLevel::Warning}, Case{&Log::ErrorOnce, LogLevel::Error}}) {
        // Each level needs a key of its own: keys are shared between the two functions, so reusing
        // one would make the second round's first write return false.
        const std::string key = c.level == LogLevel::Warning ? "test.once.warning" : "test.once.error";
        // Drops the previous round's two entries, so the size and indexes below speak of this
        // round alone.
        capture.entries.clear();
        EXPECT_TRUE(c.write(key, "first"));
        EXPECT_FALSE(c.write(key, "second, same key"));
        EXPECT_TRUE(c.write(key + ".other", "third, other key"));
        ASSERT_EQ(capture.entries.size(), 2u);
        EXPECT_EQ(capture.entries[0].message, "first");
        EXPECT_EQ(capture.entries[0].level, c.level);
        EXPECT_EQ(capture.entries[1].message, "third, other key");
    }
    // The key, not the message, decides: a warning and an error under one key share it.
    EXPECT_TRUE(Log::WarnOnce("test.once.shared", "w"));
    EXPECT_FALSE(Log::ErrorOnce("test.once.shared", "e"));
}

TEST(CheckOrReturn, ReturnsOnEveryFailureAndLogsTheFirstWithFileAndLine) {
    LogCapture capture;
    EXPECT_EQ(Halve(4), 2);
    EXPECT_TRUE(capture.entries.empty()) << "a passing check logs nothing";
    EXPECT_EQ(Halve(3), -1);
    EXPECT_EQ(Halve(5), -1);
    EXPECT_EQ(Halve(8), 4);
    ASSERT_EQ(capture.Count("Halve wants an even number"), 1);
    // The only entry so far: 4 and 8 pass, 3 logs, and 5 fails at the same call site without
    // logging again.
    const LogEntry& e = capture.entries.back();
    EXPECT_EQ(e.level, LogLevel::Error);
    EXPECT_NE(e.message.find("tests/platform/core/CheckTest.cpp:" + std::to_string(kGuardLine)),
              std::string::npos)
        << e.message;
    // An absolute path would have a slash in front of tests, so finding none shows the path is
    // relative.
    EXPECT_EQ(e.message.find("/tests/"), std::string::npos)
        << "the path starts at the project root: " << e.message;
    EXPECT_NE(e.message.find("x % 2 == 0"), std::string::npos) << e.message;

    int stored = 0;
    // The first failure is the one written, so its message is built with 7; the second returns
    // just as early but leaves no text with 8.
    Store(nullptr, 7);
    Store(nullptr, 8);
    Store(&stored, 9);
    EXPECT_EQ(stored, 9);
    EXPECT_EQ(capture.Count("nowhere to store 7"), 1);
    EXPECT_EQ(capture.Count("nowhere to store 8"), 0) << "one line per call site, not per failure";
    EXPECT_EQ(capture.Count("CheckTest.cpp:" + std::to_string(kVoidGuardLine)), 1);
}

// Uses kept expectations only, so it holds with asserts on or off; with asserts on, a missed one
// aborts and needs a death test.
TEST(ExpectOrReturn, AKeptExpectationLogsNothingAndCarriesOn) {
    LogCapture capture;
    int reached = 0;
    EXPECT_EQ(Third(9, &reached), 3);
    EXPECT_EQ(Third(-6, &reached), -2);
    EXPECT_EQ(reached, 2);
    EXPECT_TRUE(capture.entries.empty()) << "a kept expectation logs nothing";
}

TEST(SystemRegistration, RemovesTheSystemWhenItGoes) {
    struct Counter : WorldSystem {
        int frames = 0;
        void FrameEnd(World&) override { ++frames; }
    };
    World world;
    // Declared before any registration, so it outlives them all and the world never ticks a
    // destroyed system.
    Counter counter;
    {
        SystemRegistration joined(world, counter);
        world.Tick(0.01f);
        // The registration changes hands without the system leaving: the tick before the move and
        // the tick after it count one frame each, which gives the 2 expected below.
        SystemRegistration moved = std::move(joined);
        EXPECT_FALSE(joined);
        EXPECT_TRUE(moved);
        world.Tick(0.01f);
    }
    world.Tick(0.01f);
    EXPECT_EQ(counter.frames, 2) << "the system still ran after its registration ended";

    SystemRegistration again(world, counter);
    // A system that has left may join again, and a second Reset on an emptied registration must do
    // no harm.
    again.Reset();
    again.Reset();
    world.Tick(0.01f);
    EXPECT_EQ(counter.frames, 2);
}

#if FARM_ASSERTS

using AssertDeathTest = CoreFixture;

TEST_F(AssertDeathTest, AFailedAssertAbortsWithFileLineConditionAndMessage) {
    // This style runs the test binary afresh in the child instead of only forking, which matters
    // if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int value = 3;
    EXPECT_DEATH(FARM_ASSERT(value == 4, Str("value is ", value)),
                 "tests/platform/core/CheckTest.cpp:[0-9]+: assertion failed: value == 4: value is 3");
}

TEST_F(AssertDeathTest, AMissedExpectationStopsATestBuildAtTheCallSite) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int reached = 0;
    EXPECT_DEATH((void)Third(4, &reached),
                 "tests/platform/core/CheckTest.cpp:" + std::to_string(kExpectLine) +
                     ": assertion failed: x % 3 == 0: Third of 4");
}

TEST_F(AssertDeathTest, FollowingADeadHandleNamesItsType) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Target* t = GameObject::Create("t")->AddComponent<Target>();
    Handle<Target> h(t);
    // The object goes at once and takes t with it, so from here on only the handle may be used.
    DestroyImmediate(t->gameObject());
    EXPECT_DEATH((void)h->enabled(), "Handle<[{}a-z: ]*Target>: the target is destroyed");
    EXPECT_DEATH((void)*Handle<Target>(),
                 "Handle<[{}a-z: ]*Target>: the target is destroyed or was never set");
}

TEST_F(AssertDeathTest, AMissingRequiredComponentNamesTheObjectAndTheType) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* o = GameObject::Create("bare");
    EXPECT_DEATH((void)o->RequireComponent<Target>(), "'bare' has no [{}a-z: ]*Target");
}

TEST_F(AssertDeathTest, DestroyingASystemThatIsStillRegisteredAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole block runs in the child process, so the parent's world never holds the deleted
    // system.
    EXPECT_DEATH(
        {
            WorldSystem* s = new WorldSystem;
            world->AddSystem(s);
            delete s;
        },
        "destroyed while still registered");
}

#endif
