// The pause menu's restart: the button only asks; putting the question away (its cancel button or the
// back key) leaves the scene as it was, and confirming loads the active scene again, by its name,
// through the loading screen.
#include "tests/game/farm/FarmFixture.h"

#include "game/farm/RestartConfirmation.h"
#include "game/frontend/LoadingScreen.h"
#include "platform/scene/SceneManager.h"

#include <functional>

namespace {

using engine::GameObject;

class Restart : public farmtest::FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        engine::SceneManager::ResetForTesting();
    }
    void TearDown() override {
        engine::SceneManager::ResetForTesting();
        engine::Time::SetTimeScale(1.0f);
        FarmFixture::TearDown();
    }
    void AddToScene(GameObject* root) override {
        using engine::UIFactory;
        auto* loading = root->AddComponent<LoadingScreen>();
        loadingPanel = UIFactory::CreatePanel(root, "LoadingScreenPanel", {0, 0, 0, 1})->gameObject();
        loadingPanel->SetActive(false);
        loading->LoadingScreenPanel.Reset(loadingPanel);
        question = UIFactory::CreatePanel(root, "restartQuestion", {0, 0, 0, 0.5f})->gameObject();
        question->SetActive(false);
        restart = root->AddComponent<RestartConfirmation>();
        restart->question.Reset(question);
        backKey->closesFirst = {engine::Handle<GameObject>(question)};
    }
    // The farm (or a mission) paused, with the player moved off the spawn point, and the restart
    // button pressed.
    void PausedAndAsked(const std::string& sceneName = "Farming") {
        Build({TractorSpec{}}, sceneName);
        Frame();
        Player()->transform()->SetPosition({5, 1, 5});
        gc->PauseButton();
        gc->RestartGame();
    }
    // Frames until `marker` exists (the reloaded scene is up), at most a second's worth.
    static bool RunUntilFound(const char* marker, const std::function<void()>& frame) {
        for (int i = 0; i < 60 && !GameObject::Find(marker); ++i)
            frame();
        return GameObject::Find(marker) != nullptr;
    }

    GameObject* loadingPanel = nullptr;
    GameObject* question = nullptr;
    RestartConfirmation* restart = nullptr;
};

TEST_F(Restart, TheButtonOnlyAsksAndPuttingTheQuestionAwayChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> putAway;
    };
    const Case cases[] = {
        {"the cancel button", [this] { restart->Cancel(); }},
        {"the back key", [this] { PressKey("Escape"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        PausedAndAsked();
        engine::Scene* before = world->activeScene();
        EXPECT_TRUE(question->activeSelf());
        EXPECT_TRUE(restart->Asking());
        EXPECT_TRUE(pauseMenu->activeSelf()) << "the question sits over the pause menu";
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FALSE(loadingPanel->activeSelf()) << "nothing is lost before the answer";

        c.putAway();
        Frame(10);
        EXPECT_FALSE(question->activeSelf());
        EXPECT_TRUE(pauseMenu->activeSelf()) << "back on the pause menu";
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FALSE(loadingPanel->activeSelf());
        EXPECT_EQ(world->activeScene(), before);
        EXPECT_EQ(Player()->transform()->position(), (engine::Vector3{5, 1, 5}));
        restart->Confirm();
        EXPECT_FALSE(loadingPanel->activeSelf()) << "no answer to confirm once the question is gone";
    }
}

class RestartReload : public Restart, public ::testing::WithParamInterface<const char*> {};

// A mission starts again from its introduction and the farm from what was last saved, because the scene
// is built afresh: confirming loads the active scene by its name through the loading panel, and time
// runs for the panel's timer (the new scene sets its own).
TEST_P(RestartReload, ConfirmingLoadsTheActiveSceneAgainThroughTheLoadingScreen) {
    const std::string name = GetParam();
    engine::SceneManager scenes{*world};
    engine::SceneManager::Register("Menu", [](engine::SceneBuildContext&) {});
    for (const char* scene : {"Farming", "Mission1"})
        engine::SceneManager::Register(
            scene, [scene](engine::SceneBuildContext&) { GameObject::Create(std::string("Fresh") + scene); });
    PausedAndAsked(name);
    engine::Handle<GameController> old(gc);

    restart->Confirm();
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_FALSE(question->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(RunUntilFound(("Fresh" + name).c_str(), [this] { Frame(); }));
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), name);
    EXPECT_FALSE(old) << "the old scene is gone, with everything not saved";
    scene = nullptr; // unloaded by the scene manager
}

INSTANTIATE_TEST_SUITE_P(Scenes, RestartReload, ::testing::Values("Farming", "Mission1"));

} // namespace
