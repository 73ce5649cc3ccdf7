#include "CoreFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {
struct Stepper : Component {
    std::vector<std::string> log;
    Routine field;
    int ticks = 0;

    Routine WaitThenNote(float seconds) {
        log.push_back("begin");
        co_await WaitSeconds{seconds};
        log.push_back("after wait");
        co_await NextFrame{};
        log.push_back("after frame");
    }
    Routine CountFrames() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine OneShotThatReplacesItself() {
        log.push_back("run");
        co_await NextFrame{};
        field = OneShotThatReplacesItself(); // drops its own frame while it runs: must be safe
        log.push_back("replaced");
    }
};

struct RoutineFixture : CoreFixture {
    GameObject* o = GameObject::Create("o");
    Stepper* s = o->AddComponent<Stepper>();
};
} // namespace

TEST_F(RoutineFixture, StartingRunsToTheFirstWaitAtOnce) {
    s->field = s->WaitThenNote(0.5f);
    EXPECT_TRUE(s->log.empty()); // created, not started
    s->StartRoutine(s->field);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(s->field.IsRunning());
    s->StartRoutine(s->field); // already running: nothing happens
    EXPECT_EQ(s->log.size(), 1u);
    ManualDriver tenths(*world, 0.1f);
    tenths.Step(4); // 0.4 s
    EXPECT_EQ(s->log.size(), 1u);
    tenths.Step(); // 0.5 s: the wait is over
    EXPECT_EQ(s->log.back(), "after wait");
    tenths.Step();
    EXPECT_EQ(s->log.back(), "after frame");
    EXPECT_TRUE(s->field.IsDone());
    s->StartRoutine(s->field); // an ended routine does not run again
    EXPECT_EQ(s->log.size(), 3u);
}

TEST_F(RoutineFixture, NothingAdvancesAtTimeScaleZero) {
    s->field = s->WaitThenNote(0.1f);
    s->StartRoutine(s->field);
    world->SetTimeScale(0);
    driver.Run(5.0f);
    EXPECT_EQ(s->log.size(), 1u);
    world->SetTimeScale(1);
    driver.Run(0.11f);
    ASSERT_GE(s->log.size(), 2u);
    EXPECT_EQ(s->log[1], "after wait");
}

TEST_F(RoutineFixture, StopThenStartResumesRightAfterTheWait) {
    s->field = s->WaitThenNote(10.0f);
    s->StartRoutine(s->field);
    s->StopRoutine(s->field);
    EXPECT_EQ(s->field.state(), Routine::State::Stopped);
    driver.Run(20.0f);
    EXPECT_EQ(s->log.size(), 1u); // stopped: the wait never ends by itself
    s->StartRoutine(s->field);    // the rest of the wait is dropped
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "after wait"}));
}

TEST_F(RoutineFixture, FrameWaitsResumeOncePerFrame) {
    Routine r = s->CountFrames();
    s->StartRoutine(r);
    EXPECT_EQ(s->ticks, 1);
    Step(5);
    EXPECT_EQ(s->ticks, 6);
}

TEST_F(RoutineFixture, ARoutineMayReplaceItselfInItsField) {
    s->field = s->OneShotThatReplacesItself();
    s->StartRoutine(s->field);
    Step();
    EXPECT_EQ(s->log, (std::vector<std::string>{"run", "replaced"}));
    EXPECT_EQ(s->field.state(), Routine::State::Created); // the fresh instance waits to be started
    s->StartRoutine(s->field);
    EXPECT_EQ(s->log.back(), "run");
}

TEST_F(RoutineFixture, DeactivationEndsRoutinesDisablingDoesNot) {
    Routine r = s->CountFrames();
    s->StartRoutine(r);
    s->SetEnabled(false);
    Step(3);
    EXPECT_EQ(s->ticks, 4); // a disabled component's routines go on
    s->SetEnabled(true);
    o->SetActive(false);
    Step(3);
    EXPECT_EQ(s->ticks, 4);
    o->SetActive(true);
    Step(3);
    EXPECT_EQ(s->ticks, 4); // they do not come back by themselves
    s->StartRoutine(r);     // but the kept routine can be started again
    EXPECT_EQ(s->ticks, 5);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectDoesNothingAndSaysSoOnce) {
    o->SetActive(false);
    int warnings = 0;
    const int id = Log::AddListener([&](const LogEntry& e) {
        if (e.message.find("routine not started: 'o'") != std::string::npos) ++warnings;
    });
    for (int frame = 0; frame < 3; ++frame) { // a component retrying every frame
        s->StartRoutine(s->CountFrames());
        Step();
    }
    Log::RemoveListener(id);
    EXPECT_EQ(s->ticks, 0);
    EXPECT_EQ(warnings, 1);
}

TEST_F(RoutineFixture, DestroyingTheOwnerEndsItsRoutines) {
    Routine r = s->CountFrames();
    s->StartRoutine(r);
    Destroy(o);
    Step(3);
    EXPECT_FALSE(r.IsRunning()); // the frame is kept alive by r, but nothing resumes it
}

TEST_F(RoutineFixture, DelayedCallsByName) {
    int calls = 0;
    s->RegisterOperation("Ping", [&] { ++calls; });
    s->Invoke("Ping", 0.5f);
    EXPECT_TRUE(s->IsInvoking("Ping"));
    s->SetEnabled(false); // still fires on a disabled component
    driver.Run(0.51f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s->IsInvoking("Ping"));
    s->Invoke("Ping", 0.5f);
    s->CancelInvoke("Ping");
    driver.Run(1.0f);
    EXPECT_EQ(calls, 1);
    s->Invoke("Ping", 0.5f);
    Destroy(o); // never fires on a destroyed one
    driver.Run(1.0f);
    EXPECT_EQ(calls, 1);
}
