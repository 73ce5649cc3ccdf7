// The back key (Escape) in a farm scene: what lies on top takes it. The help card and the restart
// question close before anything under them, the store and the pause menu close next, and a panel that
// holds time (a mission's dialogue or completion panel) lets neither a pause nor a resume set the
// game running under it.
#include "tests/game/farm/FarmFixture.h"

#include "platform/core/Time.h"

namespace {

using engine::GameObject;

class BackKey : public farmtest::FarmFixture {
protected:
    void AddToScene(GameObject* root) override {
        using engine::UIFactory;
        dialogue = UIFactory::CreatePanel(root, "dialoguePanel", {0, 0, 0, 0.4f})->gameObject();
        completed = UIFactory::CreatePanel(root, "missionCompletedPanel", {0, 0, 0, 0.6f})->gameObject();
        question = UIFactory::CreatePanel(root, "restartQuestion", {0, 0, 0, 0.5f})->gameObject();
        help = UIFactory::CreatePanel(root, "HelpOverlay", {0, 0, 0, 0.9f})->gameObject();
        for (GameObject* o : {dialogue, completed, question, help})
            o->SetActive(false);
        backKey->closesFirst = {engine::Handle<GameObject>(help), engine::Handle<GameObject>(question)};
        backKey->holdsTime = {engine::Handle<GameObject>(dialogue), engine::Handle<GameObject>(completed)};
    }
    void Start() {
        Build({TractorSpec{}});
        Frame();
    }

    GameObject* dialogue = nullptr;
    GameObject* completed = nullptr;
    GameObject* question = nullptr;
    GameObject* help = nullptr;
};

enum Panel : unsigned { kHelp = 1, kQuestion = 2, kStore = 4, kPause = 8, kDialogue = 16, kCompleted = 32 };

TEST_F(BackKey, WhatLiesOnTopTakesIt) {
    struct Case {
        const char* what;
        unsigned shown;
        float timeScale;
        unsigned shownAfter;
        float timeScaleAfter;
    };
    const Case cases[] = {
        {"playing: pauses", 0, 1, kPause, 0},
        {"the help card while playing: only the card closes", kHelp, 1, 0, 1},
        {"the help card over the pause menu: only the card closes", kHelp | kPause, 0, kPause, 0},
        {"the help card over the introduction: the card closes, time stands", kHelp | kDialogue, 0, kDialogue,
         0},
        {"the restart question over the pause menu: only the question closes", kQuestion | kPause, 0, kPause,
         0},
        {"the help card over the restart question: the card first", kHelp | kQuestion | kPause, 0,
         kQuestion | kPause, 0},
        {"the introduction: nothing happens", kDialogue, 0, kDialogue, 0},
        {"mission complete: nothing happens", kCompleted | kDialogue, 0, kCompleted | kDialogue, 0},
        {"the pause menu over the introduction: it closes, time keeps standing", kPause | kDialogue, 0,
         kDialogue, 0},
        {"the pause menu over a finished mission: it closes, time keeps standing", kPause | kCompleted, 0,
         kCompleted, 0},
        {"paused: resumes", kPause, 0, 0, 1},
        {"the store: it closes", kStore, 1, 0, 1},
    };
    Start();
    const std::pair<Panel, GameObject*> panels[] = {{kHelp, help},         {kQuestion, question},
                                                    {kStore, storeMenu},   {kPause, pauseMenu},
                                                    {kDialogue, dialogue}, {kCompleted, completed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [bit, panel] : panels)
            panel->SetActive((c.shown & bit) != 0);
        world->SetTimeScale(c.timeScale);
        PressKey("Escape");
        for (const auto& [bit, panel] : panels)
            EXPECT_EQ(panel->activeSelf(), (c.shownAfter & bit) != 0) << panel->name();
        EXPECT_EQ(engine::Time::timeScale(), c.timeScaleAfter);
    }
}

// The game sent to the background during a mission's introduction pauses over it; back in the game,
// neither the resume button nor the back key, however often, sets the world moving under the dialogue.
TEST_F(BackKey, UnderTheIntroductionTimeStaysFrozenWhateverIsPressed) {
    Start();
    dialogue->SetActive(true);
    world->SetTimeScale(0.0f);
    Frame();
    const float gameTime = engine::Time::time();

    world->NotifyApplicationPause(true);
    ASSERT_TRUE(pauseMenu->activeSelf());
    gc->BackButton();
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    for (int i = 0; i < 4; ++i)
        PressKey("Escape");
    Frame(60);
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_TRUE(dialogue->activeSelf());
    EXPECT_EQ(engine::Time::time(), gameTime);

    // Once the dialogue lets go, the back key pauses and resumes as ever.
    dialogue->SetActive(false);
    world->SetTimeScale(1.0f);
    PressKey("Escape");
    EXPECT_TRUE(pauseMenu->activeSelf());
    PressKey("Escape");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
