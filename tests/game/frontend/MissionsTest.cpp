// Missions: the list's buttons load scenes by their place in the list, and a mission's dialogue panel
// steps through its introduction over the paused game, then lets the game run and prepares the closing
// texts.
#include "game/frontend/DialogueController.h"
#include "game/frontend/DialogueUpdater.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/MissionsButtonController.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::SceneManager;

// ---- mission buttons ----

class MissionList : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::ResetForTesting();
        SceneManager::Register("MainMenu", [this](engine::SceneBuildContext&) { BuildMenu(); });
        for (const char* mission : {"Harvest", "Plough", "Sow"})
            SceneManager::Register(mission, [](engine::SceneBuildContext&) {});
        ASSERT_TRUE(SceneManager::LoadScene(0));
        driver.Step();
    }
    void TearDown() override { SceneManager::ResetForTesting(); }

    // Canvas (loading screen) > MissionsPanel > List > buttons. The fourth is a copy of the second that
    // kept its name.
    void BuildMenu() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<LoadingScreen>();
        GameObject* panel = GameObject::Create("MissionsPanel");
        panel->SetParent(canvas, false);
        GameObject* list = GameObject::Create("List");
        list->SetParent(panel, false);
        buttons.clear();
        for (const char* name : {"Mission1", "Mission2", "Mission3", "Mission2"}) {
            GameObject* b = GameObject::Create(name);
            b->SetParent(list, false);
            buttons.push_back(b->AddComponent<MissionsButtonController>());
        }
    }
    // Clicks and runs frames until the load has finished; the scene that is active then.
    std::string Click(MissionsButtonController* button) {
        button->OnClick();
        for (int frame = 0; frame < 10 && SceneManager::isLoading(); ++frame)
            driver.Step();
        return SceneManager::activeSceneName();
    }

    engine::World world;
    engine::SceneManager manager{world};
    engine::ManualDriver driver{world, 1.0f / 60.0f};
    std::vector<MissionsButtonController*> buttons;
};

TEST_F(MissionList, EachButtonLoadsTheSceneAfterItsPlaceAndCopiesShareTheFirstsScene) {
    EXPECT_EQ(buttons[0]->SceneIndex(), 1);
    EXPECT_EQ(buttons[1]->SceneIndex(), 2);
    EXPECT_EQ(buttons[2]->SceneIndex(), 3);
    EXPECT_EQ(buttons[3]->SceneIndex(), 2) << "same name as the second button";
    EXPECT_EQ(Click(buttons[3]), "Plough");
}

TEST_F(MissionList, FirstButtonLoadsSceneOne) {
    EXPECT_EQ(Click(buttons[0]), "Harvest");
}

TEST_F(MissionList, ButtonWithoutAListLoadsNothing) {
    GameObject* loose = GameObject::Create("Mission1");
    auto* button = loose->AddComponent<MissionsButtonController>();
    EXPECT_EQ(button->SceneIndex(), -1);
    EXPECT_EQ(Click(button), "MainMenu");
    EXPECT_FALSE(SceneManager::isLoading());
}

// ---- dialogues ----

// A mission's dialogue panel over the paused game: the panel with its controller, the text label with
// the updater (a child), and the next-text control.
class DialoguePanel : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizeText::ResetForTesting();
        LocalizeText::keyValuePairs =
            LocalizeText::ParseINI("text_m0=Hoş geldin\ntext_m1=Tarla\ntext_m2=Traktör\ntext_m3=Aferin\n"
                                   "text_m4=Güle güle\n");
        world->SetTimeScale(0.0f); // a mission scene starts paused
    }
    void TearDown() override { LocalizeText::ResetForTesting(); }

    // Texts text_m0 ... text_m<count - 1>; the first finaltext of them are the introduction.
    void Build(int count, int finaltext) {
        panel = GameObject::Create("DialoguePanel");
        controller = panel->AddComponent<DialogueController>();
        completed = GameObject::Create("CompletedPanel");
        completed->SetActive(false);
        controller->completedPanel.Reset(completed);

        GameObject* textObject = GameObject::Create("DialogueText");
        textObject->SetParent(panel, false);
        label = textObject->AddComponent<engine::TextLabel>();
        updater = textObject->AddComponent<DialogueUpdater>();
        updater->finaltext = finaltext;
        for (int i = 0; i < count; ++i)
            updater->dialogues.push_back(Dialogue{"", "text_m" + std::to_string(i)});

        next = GameObject::Create("NextButton");
        next->SetParent(panel, false);
        updater->text.Reset(next);
        driver.Step(); // start-up
    }
    static std::string Text(int i) { return LocalizeText::GetValueFromKey("text_m" + std::to_string(i)); }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::ManualDriver driver{*world, 0.1f};
    GameObject* panel = nullptr;
    GameObject* completed = nullptr;
    GameObject* next = nullptr;
    DialogueController* controller = nullptr;
    DialogueUpdater* updater = nullptr;
    engine::TextLabel* label = nullptr;
};

TEST_F(DialoguePanel, IntroductionThenTheGameRunsAndTheClosingTextsFollow) {
    Build(5, 3);
    EXPECT_EQ(label->text(), "Hoş geldin") << "localized at start";
    controller->NextDialogue();
    EXPECT_EQ(label->text(), Text(1));
    controller->NextDialogue();
    EXPECT_EQ(label->text(), Text(2));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the introduction runs over the paused game";

    controller->NextDialogue();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(label->text(), Text(2));
    EXPECT_EQ(updater->CurrentFinalText(), 3);

    // One second of game time later, the first closing text is ready in the label.
    driver.Step(9);
    EXPECT_EQ(label->text(), Text(2));
    driver.Step(2);
    EXPECT_EQ(label->text(), Text(3));
    EXPECT_TRUE(next->activeSelf()) << "a second closing text is still to come";

    // The panel shown again: the next button steps through the closing texts.
    panel->SetActive(true);
    controller->NextDialogue();
    EXPECT_EQ(label->text(), Text(4));
    EXPECT_TRUE(next->activeSelf());
    controller->NextDialogue();
    EXPECT_EQ(label->text(), Text(4));
    EXPECT_FALSE(next->activeSelf()) << "nothing left to step to";
    EXPECT_TRUE(panel->activeSelf()) << "the closing phase never closes the panel itself";
    controller->NextDialogue();
    EXPECT_EQ(label->text(), Text(4));
}

TEST_F(DialoguePanel, ClosingTextsPreparedAfterTheIntroduction) {
    struct Case {
        const char* what;
        int count, finaltext;
        int labelAfter; // the text in the label a second after the introduction ended
        bool nextShown;
    };
    const Case cases[] = {
        {"two closing texts", 5, 3, 3, true},
        {"one closing text", 3, 2, 2, false},
        {"no closing text: the last introduction text stays", 2, 2, 1, false},
        {"a single introduction text and nothing else", 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->SetTimeScale(0.0f);
        Build(c.count, c.finaltext);
        for (int press = 1; press < c.finaltext; ++press)
            controller->NextDialogue();
        ASSERT_TRUE(panel->activeSelf());
        controller->NextDialogue();
        ASSERT_FALSE(panel->activeSelf()) << "the step past the introduction closes the panel";
        driver.Step(11);
        EXPECT_EQ(label->text(), Text(c.labelAfter));
        EXPECT_EQ(next->activeSelf(), c.nextShown);
        engine::DestroyImmediate(panel);
    }
}

TEST_F(DialoguePanel, MissionCompletedOnlyShowsItsPanel) {
    Build(5, 3);
    controller->MissionCompleted();
    EXPECT_TRUE(completed->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "pausing is the caller's part";
}

} // namespace
