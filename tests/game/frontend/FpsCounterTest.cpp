// The frame-rate read-out smooths 1 / frame time from a start of 1 and shows the rounded average every
// 0.4 s of unscaled time, paused or not.
#include "game/frontend/FpsCounter.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr const char* kAuthored = "--";

class FpsCounterFixture : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        world->SetTimeScale(GetParam());
        GameObject* o = GameObject::Create("fpsText");
        label = o->AddComponent<TextLabel>();
        label->SetText(kAuthored);
        counter = o->AddComponent<FpsCounter>();
    }
    // The average after n frames of dt from the start of 1: rate - (rate - 1) * 0.9^n.
    static float Expected(int n, float dt) {
        return 1 / dt - (1 / dt - 1) * std::pow(0.9f, static_cast<float>(n));
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    TextLabel* label = nullptr;
    FpsCounter* counter = nullptr;
};

TEST_P(FpsCounterFixture, AverageClimbsFromOneTowardsTheFrameRate) {
    ManualDriver driver(*world, 1.0f / 30.0f);
    for (int n = 1; n <= 40; ++n) {
        driver.Step();
        ASSERT_NEAR(counter->average(), Expected(n, 1.0f / 30.0f), 1e-3f) << "frame " << n;
    }
}

TEST_P(FpsCounterFixture, LabelShowsTheRoundedAverageEveryFourTenthsOfASecond) {
    ManualDriver driver(*world, 1.0f / 60.0f);
    // 24 frames make 0.4 s: the label changes on frames 24, 48, 72 ... and holds in between.
    std::string shown = kAuthored;
    for (int n = 1; n <= 24 * 5; ++n) {
        driver.Step();
        if (n % 24 == 0) shown = std::to_string(static_cast<int>(std::lround(Expected(n, 1.0f / 60.0f))));
        ASSERT_EQ(label->text(), shown) << "frame " << n;
    }
    EXPECT_EQ(shown, "60") << "two seconds at 60 frames a second settle on 60";
}

TEST_P(FpsCounterFixture, FrameOfNoTimeLeavesTheAverageAlone) {
    ManualDriver driver(*world, 0.1f);
    driver.Step();
    const float after = counter->average();
    world->Tick(0.0f);
    EXPECT_EQ(counter->average(), after);
    EXPECT_TRUE(std::isfinite(counter->average()));
}

// One long frame refreshes once and the beat continues from where it left off: 1 s leaves 0.2 s over.
TEST_P(FpsCounterFixture, LongFrameRefreshesOnceAndKeepsTheBeat) {
    world->Tick(1.0f);
    EXPECT_EQ(label->text(), "1");
    ManualDriver driver(*world, 0.05f);
    driver.Step(3);
    EXPECT_EQ(label->text(), "1") << "0.15 s later the next refresh is not due";
    driver.Step(2);
    EXPECT_NE(label->text(), "1") << "0.25 s later it is";
}

// Running, paused and at four times speed the read-out sees the same unscaled frames.
INSTANTIATE_TEST_SUITE_P(TimeScales, FpsCounterFixture, ::testing::Values(1.0f, 0.0f, 4.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             if (info.param == 0) return std::string("paused");
                             std::string name = std::to_string(static_cast<int>(info.param));
                             name.insert(name.begin(), 'x');
                             return name;
                         });

} // namespace
