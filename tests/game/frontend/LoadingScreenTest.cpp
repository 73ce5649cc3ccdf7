// The loading screen: its status text and bar for a given progress and time, and the routine that
// follows a real scene load across frames until the new scene replaces the old one.
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(LoadingScreenStatus, TextAndBarFollowTheScaledProgressAndTheFourSecondRule) {
    struct Case {
        float progress, time;
        std::string_view key;
        float bar;
    };
    const Case cases[] = {
        {0.0f, 0.0f, TextKeys::loading, 0.0f},
        {0.45f, 1.0f, TextKeys::loading, 0.5f},
        // 0.81 / 0.9 is 0.9: still loading, even after the long-wait limit.
        {0.81f, 1.0f, TextKeys::loading, 0.9f},
        {0.81f, 9.0f, TextKeys::loading, 0.9f},
        {0.82f, 1.0f, TextKeys::loadingPleaseWait, 0.82f / 0.9f},
        {0.82f, 3.9f, TextKeys::loadingPleaseWait, 0.82f / 0.9f},
        {0.82f, 4.0f, TextKeys::loadingPleaseWait, 0.82f / 0.9f},
        {0.82f, 4.1f, TextKeys::loadingLongWait, 0.82f / 0.9f},
        {0.9f, 4.1f, TextKeys::loadingLongWait, 1.0f},
        {1.0f, 0.5f, TextKeys::loadingPleaseWait, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " at " << c.time << " s");
        EXPECT_EQ(LoadingScreen::StatusKey(c.progress, c.time), c.key);
        EXPECT_NEAR(LoadingScreen::BarScale(c.progress), c.bar, 1e-6f);
    }
}

// A world with a scene manager, a first scene holding the loading screen, and two more scenes to go to:
// "Heavy" builds in five units, so the bar has steps to show, "Slow" in thirty.
class LoadingScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::ResetForTesting();
        LocalizeText::ResetForTesting();
        Log::ClearRecent();
        SceneManager::Register("Start", [this](SceneBuildContext&) { BuildStart(); });
        SceneManager::Register("Heavy", [](SceneBuildContext& ctx) {
            for (int i = 0; i < 4; ++i)
                ctx.AddStep([] { GameObject::Create("HeavyThing"); });
        });
        SceneManager::Register("Slow", [](SceneBuildContext& ctx) {
            for (int i = 0; i < 30; ++i)
                ctx.AddStep([] {});
        });
        ASSERT_TRUE(SceneManager::LoadScene(0));
        driver.Step();
    }
    void TearDown() override {
        SceneManager::ResetForTesting();
        LocalizeText::ResetForTesting();
    }
    void BuildStart() {
        GameObject* canvas = GameObject::Create("Canvas");
        screen = canvas->AddComponent<LoadingScreen>();
        GameObject* panel = GameObject::Create("LoadingScreenPanel");
        panel->transform()->SetParent(canvas->transform());
        screen->LoadingScreenPanel.Reset(panel);
        GameObject* bar = GameObject::Create("LoadingBar");
        bar->transform()->SetParent(panel->transform());
        screen->LoadingBar.Reset(bar->AddComponent<Image>());
        GameObject* text = GameObject::Create("loadingText");
        text->transform()->SetParent(panel->transform());
        label = text->AddComponent<TextLabel>();
        screen->loadingText.Reset(label);
        panel->SetActive(false);
    }
    float BarScale() const { return screen->LoadingBar->transform()->localScale().x; }

    World world;
    SceneManager manager{world};
    ManualDriver driver{world, 0.25f};
    LoadingScreen* screen = nullptr;
    TextLabel* label = nullptr;
};

TEST_F(LoadingScreenFixture, ShowsThePanelAndMovesTheBarUntilTheNewSceneReplacesIt) {
    screen->LoadSceneByName("Heavy");
    EXPECT_TRUE(screen->LoadingScreenPanel->activeSelf());
    // Without a string table the key itself shows.
    EXPECT_EQ(label->text(), TextKeys::loading);
    EXPECT_FLOAT_EQ(BarScale(), 0.0f);

    // One unit of the five a frame, shown on the frame after it was built: the builder and four steps.
    std::vector<float> bars;
    for (int frame = 0; frame < 20; ++frame) {
        driver.Step();
        if (SceneManager::activeSceneName() == "Heavy") break;
        bars.push_back(BarScale());
    }
    ASSERT_EQ(SceneManager::activeSceneName(), "Heavy");
    const std::vector<float> expected = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i)
        EXPECT_NEAR(bars[i], expected[i], 1e-5f) << "frame " << i + 1;
    EXPECT_NE(GameObject::Find("HeavyThing"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr) << "the old scene and its panel are gone";
}

TEST_F(LoadingScreenFixture, LoadPastFourSecondsGoesStraightToTheLongWaitText) {
    // 30 units of a quarter second: the build is nearly complete only after about seven seconds.
    std::vector<std::string> shown;
    screen->LoadSceneByName("Slow");
    for (int frame = 0; frame < 60 && SceneManager::activeSceneName() != "Slow"; ++frame) {
        if (shown.empty() || shown.back() != label->text()) shown.push_back(label->text());
        driver.Step();
    }
    ASSERT_EQ(SceneManager::activeSceneName(), "Slow");
    const std::vector<std::string> expected = {std::string(TextKeys::loading),
                                               std::string(TextKeys::loadingLongWait)};
    EXPECT_EQ(shown, expected) << "the four seconds count from the start of the load";
}

TEST_F(LoadingScreenFixture, SceneNotInTheListLeavesThePanelUp) {
    screen->LoadScene(42);
    for (int frame = 0; frame < 5; ++frame)
        driver.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Start");
    EXPECT_TRUE(screen->LoadingScreenPanel->activeSelf());
    EXPECT_EQ(label->text(), TextKeys::loading);
}

} // namespace
