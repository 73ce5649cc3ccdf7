// The pause menu of the scene controller: pausing and resuming (by button, back key and the application
// going to the background), the clock's speed steps, the map icon's place, heading and blink in unscaled
// time, saving with its toast, the main-menu button and the save button's empty handler.
#include "tests/game/farm/FarmFixture.h"

#include "game/farm/DayNightManager.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/DialogueController.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/FarmAccount.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <unistd.h>

#include <fstream>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The farm's terrain for the map: 200 x 100 m from (-100, -50), a 65-sample heightmap, so one map texel
// is about 3 m across and 1.5 m deep and the map's halves fall on whole metres.
constexpr int kSamples = 65;
constexpr float kTerrainX0 = -100, kTerrainZ0 = -50, kTerrainW = 200, kTerrainD = 100;
// The map picture on screen, not square, so width and height scale apart.
constexpr float kMapW = 600, kMapH = 400;

class PauseMenu : public farmtest::FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        UseFreshPreferences("farm-pause-" + std::to_string(::getpid()));
        LocalizeText::ResetForTesting();
        engine::SceneManager::ResetForTesting();
        engine::AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        engine::SceneManager::ResetForTesting();
        TerrainDatas::terrain.Reset();
        TerrainDatas::textureSize2 = 0;
        FarmFixture::TearDown();
    }

    void AddToScene(GameObject* root) override {
        using namespace engine;
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kSamples);
        data->SetSize({kTerrainW, 10, kTerrainD});
        GameObject* ground = GameObject::Create("BaseTerrain");
        ground->SetPosition({kTerrainX0, 0, kTerrainZ0});
        terrain = ground->AddComponent<Terrain>();
        terrain->SetTerrainData(data);
        TerrainDatas::terrain.Reset(terrain);
        TerrainDatas::textureSize2 = kSamples;

        GameObject* pivot = GameObject::Create("SunPivot");
        GameObject* sun = GameObject::Create("SunLight");
        sun->SetParent(pivot, false);
        sun->AddComponent<Light>();
        clock = root->AddComponent<DayNightManager>();
        clock->currentHour = 9;

        // A slider wider than the menu's own (whole steps 1 ... 6), so the table's other values can be
        // reached through its value-changed event.
        speed =
            UIFactory::CreateSlider(pauseMenu, "timeSpeedChanger", {0.5f, 0}, {0, 100}, {600, 60}, 0, 10, 2);
        GameController* g = gc;
        speed->onValueChanged.AddListener([g](float) { g->TimeSpeedChanger(); });
        gc->timeSpeedChanger.Reset(speed);
        gc->timeMultiplierText.Reset(
            UIFactory::CreateText(pauseMenu, "timeMultiplierText", "x 5", {0.5f, 0}, {0, 200}, {200, 60}));

        Image* map = UIFactory::CreateImage(pauseMenu, "mapImage", {0.5f, 0.5f}, {0, 0}, {kMapW, kMapH},
                                            Color::white());
        icon =
            UIFactory::CreateImage(map->gameObject(), "playerIcon", {0, 0}, {0, 0}, {40, 40}, Color::white());
        UIFactory::CreateImage(map->gameObject(), "legend", {1, 1}, {-20, -20}, {40, 40}, Color::white());
        gc->mapImage.Reset(map);

        completed = UIFactory::CreatePanel(root, "levelCompletedPanel", {0, 0, 0, 0.6f})->gameObject();
        completed->SetActive(false);
        gc->levelCompletedPanel.Reset(completed);

        loading = root->AddComponent<LoadingScreen>();
        loadingPanel = UIFactory::CreatePanel(root, "LoadingScreenPanel", {0, 0, 0, 1})->gameObject();
        loadingPanel->SetActive(false);
        loading->LoadingScreenPanel.Reset(loadingPanel);
    }

    // The farm with one tractor at (20, 1, 10), started and run one frame.
    void Start() {
        Build({TractorSpec{{20, 1, 10}}});
        Frame();
    }

    float IconAlpha() const { return icon->color().a; }
    Vector2 IconAt() const { return icon->GetComponent<engine::RectTransform>()->anchoredPosition; }
    float IconTurn() const { return icon->transform()->eulerAngles().z; }
    std::string LastToast() const {
        const auto& toasts = engine::Device::toasts();
        return toasts.empty() ? std::string() : toasts.back().text;
    }

    // Where the icon belongs for a world point: the map texel (halves to even) scaled to the picture.
    static Vector2 MapPoint(float x, float z) {
        const float mx = std::nearbyint((x - kTerrainX0) / kTerrainW * kSamples);
        const float mz = std::nearbyint((z - kTerrainZ0) / kTerrainD * kSamples);
        return {mx * kMapW / kSamples, mz * kMapH / kSamples};
    }

    engine::Terrain* terrain = nullptr;
    DayNightManager* clock = nullptr;
    engine::Slider* speed = nullptr;
    engine::Image* icon = nullptr;
    GameObject* completed = nullptr;
    LoadingScreen* loading = nullptr;
    GameObject* loadingPanel = nullptr;
};

// Every step of the slider, in a row so that a value the table does not know shows it leaves the label
// as the step before set it.
TEST_F(PauseMenu, TimeSpeedStepsSetLabelAndMultiplierOtherValuesOnlyTheMultiplier) {
    struct Case {
        float value;
        const char* label;
        float multiplier;
    };
    const Case cases[] = {
        {6, "x 120", 0.5f}, {7, "x 120", 2}, {1, "x 1", 60}, {2.5f, "x 1", 2},
        {3, "x 15", 4},     {0, "x 15", 2},  {4, "x 30", 2}, {4.999f, "x 30", 2},
        {5, "x 60", 1},     {10, "x 60", 2}, {2, "x 5", 12},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slider at " << c.value);
        speed->SetValue(c.value);
        EXPECT_EQ(gc->timeMultiplierText->text(), c.label);
        EXPECT_EQ(clock->TimeMultiplier(), c.multiplier);
    }
}

TEST_F(PauseMenu, PauseFreezesAndSilencesResumeRestoresTheSoundLevel) {
    engine::PreferenceStore::SetInt("soundLevel", 7);
    Start();
    const float clockTime = engine::Time::time();
    gc->PauseButton();
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(gc->pause().MapUpdaterRunning());
    Frame(30);
    EXPECT_EQ(engine::Time::time(), clockTime) << "scaled time stands still";
    EXPECT_TRUE(gc->pause().MapUpdaterRunning());

    gc->BackButton();
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_FALSE(gc->pause().MapUpdaterRunning());
    const float alpha = IconAlpha();
    Frame(10);
    EXPECT_EQ(IconAlpha(), alpha) << "the icon rests while the menu is closed";
}

TEST_F(PauseMenu, TheBackKeyPausesAndThenResumes) {
    Start();
    PressKey("Escape");
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gc->pause().MapUpdaterRunning());
    PressKey("Escape");
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gc->pause().MapUpdaterRunning());
}

// 2 alpha per real second: from 1 down to 0.2 takes 0.4 s and back up another 0.4 s, with the game's
// time scale at 0 all along.
TEST_F(PauseMenu, TheIconBlinksInRealTimeWhilePaused) {
    Start();
    gc->PauseButton(); // the first step runs at once, with the last frame's 1/60 s
    std::vector<float> alpha{IconAlpha()};
    for (int i = 0; i < 60; ++i) {
        Frame();
        alpha.push_back(IconAlpha());
    }
    const size_t low = static_cast<size_t>(std::min_element(alpha.begin(), alpha.end()) - alpha.begin());
    EXPECT_NEAR(alpha[low], 0.2f, 1.0f / 30 + 1e-4f);
    EXPECT_NEAR((low + 1) / 60.0f, 0.4f, 1.5f / 60) << "steps to the turn";
    size_t high = low;
    while (high < alpha.size() && alpha[high] < 1.0f)
        ++high;
    ASSERT_LT(high, alpha.size()) << "the icon never came back";
    EXPECT_NEAR((high - low) / 60.0f, 0.4f, 1.5f / 60) << "steps back up";
    EXPECT_LT(alpha[high + 1], alpha[high]) << "and it fades again";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // A second pause (the application sent away with the menu open) restarts the blink, never doubles it.
    gc->PauseButton();
    const float before = IconAlpha();
    Frame();
    EXPECT_NEAR(std::fabs(IconAlpha() - before), 2.0f / 60, 1e-4f);
}

TEST_F(PauseMenu, TheIconSitsOverThePlayerOnTheMapTurnedToItsHeading) {
    struct Case {
        const char* what;
        Vector3 at;
        float yaw;
        float screenTurn; // the icon's z angle read back, 0 ... 360
    };
    const Case cases[] = {
        {"the terrain's corner, facing north", {kTerrainX0, 1, kTerrainZ0}, 0, 0},
        {"the middle: 32.5 texels round to the even 32, facing east", {0, 1, 0}, 90, 270},
        {"a third of a texel past a texel's centre", {-100 + 10 * 200.0f / 65 + 1, 1, 20}, 200, 160},
        {"off the terrain to the west: a negative texel", {-110, 1, 0}, 270, 90},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player()->transform()->SetPositionAndRotation(c.at, engine::Quaternion::Euler(0, c.yaw, 0));
        gc->PauseButton();
        const Vector2 expected = MapPoint(c.at.x, c.at.z);
        EXPECT_NEAR(IconAt().x, expected.x, 1e-3f);
        EXPECT_NEAR(IconAt().y, expected.y, 1e-3f);
        EXPECT_NEAR(IconTurn(), c.screenTurn, 1e-3f);
        gc->BackButton();
    }
    EXPECT_LT(IconAt().x, 0.0f);
}

// Each pause picks whom to follow afresh: paused on foot and resumed, then driving, the icon follows the
// vehicle and stays there while the player is gone.
TEST_F(PauseMenu, DrivingTheIconFollowsTheVehicle) {
    Start();
    gc->PauseButton();
    EXPECT_NEAR(IconAt().x, MapPoint(0, 0).x, 1e-3f);
    gc->BackButton();
    gc->ChangeTractor();
    Frame(2);
    tractors[0]->transform()->SetPositionAndRotation({60, 1, 30}, engine::Quaternion::Euler(0, 45, 0));
    gc->PauseButton();
    Frame(3);
    EXPECT_NEAR(IconAt().x, MapPoint(60, 30).x, 1e-3f);
    EXPECT_NEAR(IconAt().y, MapPoint(60, 30).y, 1e-3f);
    EXPECT_NEAR(IconTurn(), 315.0f, 1e-3f);
}

TEST_F(PauseMenu, GoingToTheBackgroundPausesUnlessTheStoreIsOpen) {
    struct Case {
        const char* what;
        bool storeOpen;
        bool sentAway; // false: only the coming back arrives (the game was not paused by it)
        bool paused;
    };
    const Case cases[] = {
        {"playing", false, true, true},
        {"in the store", true, true, false},
        {"coming back alone does nothing", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Start();
        storeMenu->SetActive(c.storeOpen);
        if (c.sentAway) {
            world->NotifyApplicationPause(true);
            EXPECT_EQ(pauseMenu->activeSelf(), c.paused);
            EXPECT_EQ(engine::Time::timeScale(), c.paused ? 0.0f : 1.0f);
            EXPECT_EQ(gc->pause().MapUpdaterRunning(), c.paused);
        }
        // Coming back leaves it as it is: the player resumes when ready.
        world->NotifyApplicationPause(false);
        Frame();
        EXPECT_EQ(pauseMenu->activeSelf(), c.paused);
        EXPECT_EQ(engine::Time::timeScale(), c.paused ? 0.0f : 1.0f);
        EXPECT_EQ(storeMenu->activeSelf(), c.storeOpen);
    }
}

TEST_F(PauseMenu, TheSaveButtonsOwnHandlerChangesNothing) {
    Start();
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        if (paused) gc->PauseButton();
        const float scale = engine::Time::timeScale(), volume = engine::AudioListener::volume();
        const size_t toasts = engine::Device::toasts().size();
        gc->SaveGameButton();
        EXPECT_EQ(pauseMenu->activeSelf(), paused);
        EXPECT_EQ(engine::Time::timeScale(), scale);
        EXPECT_EQ(engine::AudioListener::volume(), volume);
        EXPECT_EQ(gc->pause().MapUpdaterRunning(), paused);
        EXPECT_TRUE(gc->isWalking);
        EXPECT_FALSE(engine::PreferenceStore::HasKey(DayNightManager::kMinutesKey)) << "nothing saved";
        EXPECT_EQ(engine::Device::toasts().size(), toasts);
    }
}

TEST_F(PauseMenu, SavingKeepsTheClockAndSaysSo) {
    Start();
    clock->SetMinutes(41);
    clock->SetDays(3);
    ASSERT_TRUE(gc->SaveGame());
    EXPECT_EQ(engine::PreferenceStore::GetInt(DayNightManager::kMinutesKey, -1), 41);
    EXPECT_EQ(engine::PreferenceStore::GetInt(DayNightManager::kHoursKey, -1), 9);
    EXPECT_EQ(engine::PreferenceStore::GetInt(DayNightManager::kDaysKey, -1), 3);
    EXPECT_EQ(LastToast(), TextKeys::gameSaved);
}

// The free farm's money goes with the clock and comes back at the next start; a mission's never does.
TEST_F(PauseMenu, SavingKeepsTheFreeFarmsMoneyButNeverAMissions) {
    Start();
    for (bool freeFarm : {false, true}) {
        SCOPED_TRACE(freeFarm ? "free farm" : "mission");
        auto* account = gc->gameObject()->AddComponent<FarmAccount>();
        account->startingBalance = 1000;
        account->persistent = freeFarm;
        account->Credit(234);
        ASSERT_TRUE(gc->SaveGame());
        EXPECT_EQ(engine::PreferenceStore::HasKey(FarmAccount::kPreferenceKey), freeFarm);
        engine::Destroy(account);
        Frame();
    }
    EXPECT_EQ(engine::PreferenceStore::GetInt(FarmAccount::kPreferenceKey, -1), 1234);
    // The next start: the free farm opens with the saved balance, a mission with its own figure.
    for (bool freeFarm : {true, false}) {
        auto* again = gc->gameObject()->AddComponent<FarmAccount>();
        again->startingBalance = 500;
        again->persistent = freeFarm;
        EXPECT_EQ(again->Balance(), freeFarm ? 1234 : 500);
        engine::Destroy(again);
        Frame();
    }
}

// A store that cannot be written (its folder is a file) must not be reported as a save.
TEST_F(PauseMenu, ASaveThatCannotBeWrittenSaysItFailed) {
    const std::filesystem::path blocker = preferencesDir / "blocker";
    std::ofstream(blocker) << "not a folder";
    engine::PreferenceStore::Close();
    engine::PreferenceStore::Open((blocker / "prefs.txt").string());
    Start();
    EXPECT_FALSE(gc->SaveGame());
    EXPECT_EQ(LastToast(), TextKeys::saveFailed);
    engine::PreferenceStore::Close();
    engine::PreferenceStore::Open((preferencesDir / "prefs.txt").string());
}

TEST_F(PauseMenu, ASceneWithoutAClockHasNothingToSave) {
    Start();
    engine::Destroy(clock);
    Frame();
    EXPECT_FALSE(gc->SaveGame());
    EXPECT_EQ(LastToast(), TextKeys::saveFailed);
}

// From the pause menu: the loading screen loads scene 0, and time runs again so its timer counts.
TEST_F(PauseMenu, TheMainMenuButtonLoadsSceneZeroAndLetsTimeRun) {
    engine::SceneManager scenes{*world};
    engine::SceneManager::Register("Menu",
                                   [](engine::SceneBuildContext&) { GameObject::Create("MenuMarker"); });
    Start();
    gc->PauseButton();
    gc->GotoHomePage();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(loadingPanel->activeSelf());
    for (int i = 0; i < 20 && engine::SceneManager::GetActiveScene() &&
                    engine::SceneManager::GetActiveScene()->name() != "Menu";
         ++i)
        Frame();
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 0);
}

// The mission's dialogue panel hid itself when its introduction ended; its completion panel still shows.
TEST_F(PauseMenu, AFinishedMissionShowsItsPanelsAndStopsTime) {
    Start();
    GameObject* dialoguePanel =
        engine::UIFactory::CreatePanel(canvas->gameObject(), "DialoguePanel", {0, 0, 0, 1})->gameObject();
    auto* dialogue = dialoguePanel->AddComponent<DialogueController>();
    GameObject* done =
        engine::UIFactory::CreatePanel(canvas->gameObject(), "completedPanel", {0, 0, 0, 1})->gameObject();
    done->SetActive(false);
    dialogue->completedPanel.Reset(done);
    dialoguePanel->SetActive(false);
    Frame();

    gc->MissionCompleted();
    EXPECT_TRUE(completed->activeSelf());
    EXPECT_TRUE(done->activeSelf()) << "the dialogue heard of it";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(pauseMenu->activeSelf());
}

} // namespace
