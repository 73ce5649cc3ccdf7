// GamePause with a small farm (no terrain, no loading screen): the time-speed table and the map icon's
// blink come from its settings, and the map routine belongs to the scene controller's object.
#include "tests/game/farm/FarmFixture.h"

#include "game/farm/DayNightManager.h"
#include "game/frontend/LocalizeText.h"
#include "platform/audio/AudioListener.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

using engine::GameObject;

// Checks that the pause code reads its tuning from gc->pause().settings when it runs, by changing
// those values on a live farm and reading the label, clock and icon back. AddToScene supplies the
// clock, slider, label and map picture and ties them to the controller's handles. The pointers
// below are null until then, so each test calls Start first.
class GamePauseTest : public farmtest::FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        // The process id keeps test processes running side by side from sharing one store.
        UseFreshPreferences("farm-gamepause-" + std::to_string(::getpid()));
        LocalizeText::ResetForTesting();
        // The volume is static and pausing sets it to 0, so it is put back for each test.
        engine::AudioListener::SetVolume(1.0f);
    }

    void AddToScene(GameObject* root) override {
        using namespace engine;
        GameObject* pivot = GameObject::Create("SunPivot");
        GameObject* sun = GameObject::Create("SunLight");
        sun->SetParent(pivot, false);
        sun->AddComponent<Light>();
        clock = root->AddComponent<DayNightManager>();
        clock->currentHour = 9;
        // The range 0 to 10 lets a test reach 7, which has no table entry.
        speed =
            UIFactory::CreateSlider(pauseMenu, "timeSpeedChanger", {0.5f, 0}, {0, 100}, {600, 60}, 0, 10, 2);
        GameController* g = gc;
        speed->onValueChanged.AddListener([g](float) { g->TimeSpeedChanger(); });
        gc->timeSpeedChanger.Reset(speed);
        label = UIFactory::CreateText(pauseMenu, "timeMultiplierText", "x 5", {0.5f, 0}, {0, 200}, {200, 60});
        gc->timeMultiplierText.Reset(label);
        Image* map =
            UIFactory::CreateImage(pauseMenu, "mapImage", {0.5f, 0.5f}, {0, 0}, {600, 400}, Color::white());
        icon =
            UIFactory::CreateImage(map->gameObject(), "playerIcon", {0, 0}, {0, 0}, {40, 40}, Color::white());
        gc->mapImage.Reset(map);
    }

    void Start() {
        Build({});
        Frame();
    }

    DayNightManager* clock = nullptr;
    engine::Slider* speed = nullptr;
    engine::UIText* label = nullptr;
    engine::Image* icon = nullptr;
};

TEST_F(GamePauseTest, TheTimeSpeedStepsAreTheSettingsTable) {
    Start();
    PauseSettings& settings = gc->pause().settings;
    EXPECT_EQ(settings.timeSpeedSteps[1].timeMultiplier, clock->TimeMultiplier())
        << "the slider starts there";
    settings.timeSpeedSteps[2] = {3, "x 40", 1.5f};
    settings.otherTimeMultiplier = 3.0f;
    struct Case {
        float value;
        const char* label;
        float multiplier;
    };
    // The order matters: 7 matches no entry, so it takes otherTimeMultiplier and keeps the label
    // "x 40" from the case before. 6 shows that an entry left alone still works.
    for (Case c : {Case{3, "x 40", 1.5f}, Case{7, "x 40", 3.0f}, Case{6, "x 120", 0.5f}}) {
        SCOPED_TRACE(c.value);
        speed->SetValue(c.value);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(clock->TimeMultiplier(), c.multiplier);
    }
}

TEST_F(GamePauseTest, TheIconBlinksAtTheSettingsRateDownToTheSettingsFloor) {
    Start();
    gc->pause().settings.mapIconFadeSpeed = 4.0f;
    gc->pause().settings.mapIconMinAlpha = 0.5f;
    // Pausing runs the first blink step at once, so the settings must be changed before it.
    gc->PauseButton();
    std::vector<float> alpha{icon->color().a};
    // At 4/60 a frame, the fade from 1 to 0.5 needs 8 steps, so 30 frames include the turn.
    for (int i = 0; i < 30; ++i) {
        Frame();
        alpha.push_back(icon->color().a);
    }
    EXPECT_NEAR(alpha[1] - alpha[2], 4.0f / 60, 1e-4f) << "4 alpha a real second";
    const float lowest = *std::min_element(alpha.begin(), alpha.end());
    EXPECT_LE(lowest, 0.5f);
    // The last step may overshoot the floor, but by less than one step: 1 - 8 * 4/60 is about
    // 0.467.
    EXPECT_GT(lowest, 0.5f - 4.0f / 60 - 1e-4f) << "it turns at the floor";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(GamePauseTest, TheMapRoutineEndsWithTheControllersObject) {
    Start();
    gc->PauseButton();
    ASSERT_TRUE(gc->pause().MapUpdaterRunning());
    gc->gameObject()->SetActive(false);
    EXPECT_FALSE(gc->pause().MapUpdaterRunning());
    // Read after the object is switched off, so a routine still running would change it within the
    // five frames.
    const float alpha = icon->color().a;
    Frame(5);
    EXPECT_EQ(icon->color().a, alpha);
}

} // namespace
