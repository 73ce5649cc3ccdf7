// The main menu as built: every picker steps its own setting within the stored setting's range and
// stores it, the mission buttons sit in scene order, and on every screen from 640 x 480 to 4K, upright
// or not, every panel fits the screen with no two of its controls on top of each other and every text
// readable inside its box.
#include "tests/support/FarmSceneFixture.h"

#include "content/menu/MainMenuScene.h"
#include "content/missions/Missions.h"

#include "game/frontend/GameSettings.h"
#include "game/frontend/ItemSelector.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/MissionsButtonController.h"

#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include "../ScreenLayout.h"
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using screenlayout::Size;

// The shared span on an axis runs from the larger minimum to the smaller maximum, and must exceed
// half a pixel on both axes. Controls spanning 0 to 100 and 100 to 200 share nothing and merely
// touch; if the second starts at 99 they share one pixel and overlap, provided they also meet in
// y.
bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) + 0.5f &&
           std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin()) + 0.5f;
}
// Half a pixel of slack on each side absorbs rounding in the layout: against an outer edge at 0,
// an inner edge at -0.4 still counts as inside and -0.6 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
           inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}
Rect RectOf(const GameObject* o) {
    return RectTransform::LayoutOf(o).ScreenRect();
}

// Each test gets its own render system and a freshly loaded menu, so a panel opened by one test is
// not open in the next.
class MainMenuContent : public farmtest::SceneTest {
protected:
    void SetUp() override { Open(1280, 720); }
    // The render system joins the world and the screen size and language are set before the scene
    // loads, so the menu is built for that screen.
    void Open(int width, int height, const char* lang = "en") {
        // A window that can fill the screen, as the desktop's can: the full-screen picker shows the mode
        // the window takes.
        RenderOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        rs = RenderSystem::Create(o);
        ASSERT_NE(rs, nullptr);
        rsJoined = SystemRegistration(*world, *rs);
        UseScreen(width, height, lang);
        Load([] { SceneManager::Register("MainMenu", menu::BuildMainMenuScene); }, "MainMenu");
        // A fatal failure inside Load returns from Load only, so it has to be checked here before
        // the scene's objects are looked up.
        if (HasFatalFailure()) return;
        menuController = GameObject::Find("Canvas")->GetComponent<MainMenuController>();
        ASSERT_NE(menuController, nullptr);
    }
    // A missing object is recorded as a failure but does not stop the test, so callers must handle
    // the null that comes back.
    static GameObject* Named(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        if (!o) ADD_FAILURE() << "no " << name;
        return o;
    }
    // Fires the button's own event without going through the pointer. This tests what the button
    // is wired to, not whether something lies over it.
    static void Click(const std::string& name) {
        if (GameObject* o = Named(name)) o->GetComponent<Button>()->onClick.Invoke();
    }

    // Declared before its registration, so on destruction the registration goes first and the
    // render system is still alive at that moment.
    std::unique_ptr<RenderSystem> rs;
    SystemRegistration rsJoined;
    MainMenuController* menuController = nullptr;
};

// Each arrow steps its own picker only, wraps at the stored setting's ends, and the value is stored under
// that setting's key (a picker wired to a neighbour's apply operation stores the wrong key).
TEST_F(MainMenuContent, EveryPickerStepsAndStoresItsOwnSetting) {
    struct Case {
        // The object's name and also the stem of its arrows' names: "graphics" gives
        // "graphicsNext" and "graphicsPrevious".
        const char* picker;
        Setting setting;
    };
    const Case cases[] = {
        {"graphics", Setting::GraphicProfile},   {"viewDistance", Setting::ViewDistance},
        {"shadowsOnOff", Setting::ShadowsOnOff}, {"shadowsDistance", Setting::ShadowDistance},
        {"soundLevel", Setting::SoundLevel},     {"fullScreen", Setting::FullScreen}};
    // The settings panel starts closed, so it is opened and given a frame before its pickers are
    // read.
    menuController->SettingsButton();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        GameObject* o = Named(c.picker);
        ASSERT_NE(o, nullptr);
        auto* picker = o->GetComponent<ItemSelector>();
        ASSERT_NE(picker, nullptr);
        const SettingInfo& info = GameSettings::Info(c.setting);
        EXPECT_EQ(picker->minValue, info.minValue);
        EXPECT_EQ(picker->maxValue, info.maxValue);
        EXPECT_EQ(picker->value, GameSettings::Read(c.setting))
            << "the stored (default) value is loaded at start";

        // Taken before the click and in the order of the cases, so that index i below compares
        // each setting with its own earlier value.
        std::vector<int> others;
        for (const Case& other : cases)
            others.push_back(GameSettings::Read(other.setting));
        const int start = picker->value;
        Click(std::string(c.picker) + "Next");
        // With a range of 0 to 2, for example, a start of 1 expects 2, and a start of 2 wraps
        // round to 0.
        const int next = start == info.maxValue ? info.minValue : start + 1;
        EXPECT_EQ(picker->value, next);
        EXPECT_EQ(GameSettings::Read(c.setting), next);
        // Reading a setting can also yield a default, so the key's presence is checked to show
        // that the value was really stored.
        EXPECT_TRUE(PreferenceStore::HasKey(info.key));
        for (size_t i = 0; i < std::size(cases); ++i)
            if (cases[i].setting != c.setting) {
                EXPECT_EQ(GameSettings::Read(cases[i].setting), others[i]) << cases[i].picker;
            }

        // One step back undoes the step forward even across the wrap: from the highest value Next
        // goes to the lowest, and Previous returns to the highest.
        Click(std::string(c.picker) + "Previous");
        EXPECT_EQ(picker->value, start);
        EXPECT_EQ(GameSettings::Read(c.setting), start);
        // Down from the lowest value comes round to the highest.
        picker->SetValue1(info.minValue);
        Click(std::string(c.picker) + "Previous");
        EXPECT_EQ(picker->value, info.maxValue);
        // Back to the starting value, which the shadow check after the loop relies on.
        picker->SetValue(start);
    }
    EXPECT_EQ(Named("shadowsOnOff")->GetComponent<ItemSelector>()->value, 1) << "shadows start on";
}

// Positions count from 0 and missions from 1: the child at position 0 must be "mission1Button",
// lead to scene index 1 and match the list's first entry, "Mission1".
TEST_F(MainMenuContent, MissionButtonsStandInSceneOrder) {
    menuController->OpenMissionsPanel();
    GameObject* list = Named("missionList");
    ASSERT_NE(list, nullptr);
    const auto missions = missions::All();
    // Equal counts are required first, because the loop uses the child's position to index the
    // mission list.
    ASSERT_EQ(list->transform()->childCount(), static_cast<int>(missions.size()))
        << "nothing else in the list";
    for (int i = 0; i < list->transform()->childCount(); ++i) {
        GameObject* button = list->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(button->name(), "mission" + std::to_string(i + 1) + "Button");
        auto* mission = button->GetComponent<MissionsButtonController>();
        ASSERT_NE(mission, nullptr);
        EXPECT_EQ(mission->SceneIndex(), i + 1);
        EXPECT_EQ(missions[static_cast<size_t>(i)].scene, "Mission" + std::to_string(i + 1));
    }
}

// Opened and closed by the buttons rather than by calling the controller, so a button wired to the
// wrong panel fails here.
TEST_F(MainMenuContent, PanelsOpenAndCloseFromTheirButtons) {
    GameObject* missions = menuController->missionsPanel.get();
    GameObject* settings = menuController->settingsPanel.get();
    ASSERT_TRUE(missions && settings);
    EXPECT_FALSE(missions->activeSelf());
    EXPECT_FALSE(settings->activeSelf());
    Click("missionsButton");
    EXPECT_TRUE(missions->activeSelf());
    Click("closeMissionsButton");
    EXPECT_FALSE(missions->activeSelf());
    Click("settingsButton");
    EXPECT_TRUE(settings->activeSelf());
    Click("closeSettingsButton");
    EXPECT_FALSE(settings->activeSelf());
}

TEST_F(MainMenuContent, TheWebButtonOpensTheGamesAddressAndQuitEndsTheGame) {
    std::vector<std::string> opened;
    // Records the address in place of opening a browser; returning true reports it as opened.
    Device::SetOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Click("webButton");
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    Device::SetOpenURLHandler({});
    EXPECT_EQ(opened, std::vector<std::string>{menu::kWebsite});
    // Checked before the quit button is clicked, so the request seen afterwards can only come from
    // that click.
    EXPECT_FALSE(world->quitRequested());
    Click("quitButton");
    EXPECT_TRUE(world->quitRequested());
}

// The same fixture run once per screen. Its SetUp replaces the base one, so the menu is opened
// once, at the parameter's size and language.
class MainMenuLayout : public MainMenuContent, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override { Open(GetParam().width, GetParam().height, GetParam().lang); }

    Rect Screen() const {
        return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }

    // The named controls, each inside the card and the card on the screen, no two overlapping.
    void ExpectLaidOut(const char* card, const std::vector<std::string>& controls) {
        SCOPED_TRACE(card);
        GameObject* c = Named(card);
        ASSERT_NE(c, nullptr);
        // The card must be showing before it is measured. A failed assertion leaves only this
        // helper, and the calling test goes on to its next panel.
        ASSERT_TRUE(c->activeInHierarchy());
        const Rect cardRect = RectOf(c);
        EXPECT_TRUE(Inside(cardRect, Screen())) << card << " leaves the screen";
        std::vector<Rect> rects;
        for (const std::string& name : controls) {
            GameObject* o = Named(name);
            ASSERT_NE(o, nullptr);
            rects.push_back(RectOf(o));
            EXPECT_TRUE(Inside(rects.back(), cardRect)) << name << " leaves " << card;
        }
        // Compares each pair once: the menu card's six controls make 15 pairs. A missing control
        // has already returned above, so rects and controls share their indices.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << controls[i] << " overlaps " << controls[j];
    }
};

// The menu card is checked first, then each panel in turn. The missions panel is closed before the
// settings open, so that only one of them lies over the menu at a time.
TEST_P(MainMenuLayout, EveryPanelFitsTheScreenWithItsControlsApart) {
    ExpectLaidOut("MenuCard", {"text_GameTitle", "farmButton", "missionsButton", "settingsButton",
                               "webButton", "quitButton"});
    // Each panel over the menu: its texts readable, and the menu's card not reading through its card.
    auto expectReadable = [this](const char* panel) {
        SCOPED_TRACE(panel);
        const GameObject* p = Named(panel);
        ASSERT_NE(p, nullptr);
        screenlayout::ExpectOnScreen(p, Screen());
        screenlayout::ExpectTextsReadable({p}, Screen());
        // The menu card is itself what lies beneath, so it is not checked against itself.
        if (p->name() != "MenuCard")
            screenlayout::ExpectHidesWhatLiesBeneath(p, {Named("MenuCard")}, Screen());
    };
    expectReadable("MenuCard");

    Click("missionsButton");
    Frame();
    std::vector<std::string> missionControls = {"missionsTitle", "text_ChooseMission", "closeMissionsButton"};
    // The names are built from the mission list, so a mission added there is checked for fit
    // without a change here.
    for (size_t i = 1; i <= missions::All().size(); ++i)
        missionControls.push_back("mission" + std::to_string(i) + "Button");
    ExpectLaidOut("MissionsCard", missionControls);
    expectReadable("missionsPanel");
    Click("closeMissionsButton");

    Click("settingsButton");
    Frame();
    // Six pickers of three parts each, with the title and the close button, make 20 controls and
    // so 190 pairs to keep apart.
    std::vector<std::string> settingControls = {"settingsTitle", "closeSettingsButton"};
    for (const char* picker :
         {"graphics", "viewDistance", "shadowsOnOff", "shadowsDistance", "soundLevel", "fullScreen"})
        for (const char* part : {"Previous", "Value", "Next"})
            settingControls.push_back(std::string(picker) + part);
    ExpectLaidOut("SettingsCard", settingControls);
    expectReadable("settingsPanel");
}

// A screen added to kScreens is tested here without further change, under the name SizeName gives
// it.
INSTANTIATE_TEST_SUITE_P(Screens, MainMenuLayout, ::testing::ValuesIn(screenlayout::kScreens),
                         screenlayout::SizeName);

} // namespace
