// The main menu: its start-up applies the stored settings with the settings panel still closed, its
// buttons open the farm through the loading screen, https pages, and quit.
#include "MenuFixture.h"

#include "game/frontend/LoadingScreen.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/SettingsController.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::PreferenceStore;
using engine::QualitySettings;
using engine::SceneManager;
using engine::Screen;

// Adds a scene manager, a list of logged errors and a built menu to the headless world. The
// manager is constructed from the base class's world, which exists by then because base members
// come first.
class MainMenu : public MenuFixture {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the world, store and string table
        // outlast everything this class adds.
        MenuFixture::SetUp();
        SceneManager::ResetForTesting();
        // A second listener next to the base's one, which keeps toasts and warnings but no errors.
        errorListener_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(errorListener_);
        SceneManager::ResetForTesting();
        // The web test installs a handler that refers to a local vector of that test, so it must
        // not stay behind for the next one.
        engine::Device::SetOpenURLHandler({});
        MenuFixture::TearDown();
    }

    // The menu canvas: the loading screen on the root, the menu controller below it, and a settings
    // panel (closed, as the scene starts) with only the graphics and sound pickers.
    void BuildMenu(bool withLoadingScreen = true) {
        GameObject* canvas = GameObject::Create("Canvas");
        if (withLoadingScreen) {
            loading = canvas->AddComponent<LoadingScreen>();
            GameObject* loadingPanel = GameObject::Create("LoadingScreenPanel");
            loadingPanel->SetParent(canvas, false);
            loadingPanel->SetActive(false);
            loading->LoadingScreenPanel.Reset(loadingPanel);
        }
        GameObject* menuObject = GameObject::Create("MainMenu");
        menuObject->SetParent(canvas, false);
        menu = menuObject->AddComponent<MainMenuController>();

        settingsPanel = GameObject::Create("SettingsPanel");
        settingsPanel->SetParent(canvas, false);
        settings = settingsPanel->AddComponent<SettingsController>();
        graphics = Picker("graphics", 1, 5, 1, settingsPanel);
        sound = Picker("sound", 0, 10, 0, settingsPanel);
        settings->graphics.Reset(graphics);
        settings->soundLevel.Reset(sound);
        // Closed only after the pickers are wired. From here on the engine does not start the
        // settings controller by itself, so the menu's own start-up has to apply the stored
        // values.
        settingsPanel->SetActive(false);

        missionsPanel = GameObject::Create("MissionsPanel");
        missionsPanel->SetParent(canvas, false);
        missionsPanel->SetActive(false);

        menu->controller.Reset(settings);
        menu->settingsPanel.Reset(settingsPanel);
        menu->missionsPanel.Reset(missionsPanel);
    }

    engine::SceneManager manager{*world};
    LoadingScreen* loading = nullptr;
    MainMenuController* menu = nullptr;
    SettingsController* settings = nullptr;
    GameObject* settingsPanel = nullptr;
    GameObject* missionsPanel = nullptr;
    ItemSelector* graphics = nullptr;
    ItemSelector* sound = nullptr;
    std::vector<std::string> errors;

private:
    int errorListener_ = -1;
};

TEST_F(MainMenu, StartUpAppliesTheStoredSettingsWithThePanelClosed) {
    // Both values differ from what the pickers are built with, 1 and 0, so the labels below can
    // only come from the store.
    PreferenceStore::SetInt("graphicProfile", 5);
    PreferenceStore::SetInt("soundLevel", 3);
    // Coming back from a paused farm: time stood still and the frame rate was elsewhere.
    engine::Time::SetTimeScale(0.0f);
    QualitySettings::targetFrameRate = 30;
    BuildMenu();
    driver.Step();

    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(QualitySettings::targetFrameRate, 60);
    // Profile 5 has a render scale of 0.75, and three quarters of the 2400 x 1080 launch size is
    // 1800 x 810.
    EXPECT_EQ(Screen::width(), 1800);
    EXPECT_EQ(Screen::height(), 810);
    EXPECT_EQ(QualitySettings::qualityTier, 1);
    EXPECT_EQ(Label(graphics), "Çok Yüksek");
    EXPECT_EQ(Label(sound), "%30");
    // The picker runs from 0 to 10, so a stored 3 becomes a volume of 0.3 and the label "%30".
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);

    // Opening the panel starts it for the engine; that start-up has already run and does not load again
    // over a value moved since.
    sound->SetValue1(9);
    menu->SettingsButton();
    EXPECT_TRUE(settingsPanel->activeSelf());
    driver.Step();
    EXPECT_EQ(sound->Value(), 9);
    menu->CloseSettingsPanel();
    EXPECT_FALSE(settingsPanel->activeSelf());

    menu->OpenMissionsPanel();
    EXPECT_TRUE(missionsPanel->activeSelf());
    menu->CloseMissionsPnael();
    EXPECT_FALSE(missionsPanel->activeSelf());
}

TEST_F(MainMenu, LoadSettingsSetsOnlyTheResolutionOfAKnownProfile) {
    BuildMenu();
    struct Case {
        int stored; // -1: no key
        float renderScale;
    };
    // A missing key still sets a scale, 0.5, while the stored numbers 0 and 6 lie outside the
    // picker's range of 1 to 5 and leave the scale as it was.
    for (Case c : {Case{-1, 0.5f}, Case{1, 0.3f}, Case{5, 0.75f}, Case{0, 1.0f}, Case{6, 1.0f}}) {
        SCOPED_TRACE(c.stored);
        // Put back before each case, otherwise the 0.75 of profile 5 would still be there when
        // profile 0 is checked.
        QualitySettings::renderScale = 1.0f;
        if (c.stored == -1)
            PreferenceStore::DeleteKey("graphicProfile");
        else
            PreferenceStore::SetInt("graphicProfile", c.stored);
        menu->LoadSettings();
        EXPECT_FLOAT_EQ(QualitySettings::renderScale, c.renderScale);
    }
}

TEST_F(MainMenu, FreeFarmLoadsFarmingThroughTheLoadingScreen) {
    // The first scene registered has index 0, the one loaded below. BuildMenu runs while that
    // scene is built, so the menu and loading pointers are null until then.
    SceneManager::Register("MainMenu", [this](engine::SceneBuildContext&) { BuildMenu(); });
    SceneManager::Register("Mission", [](engine::SceneBuildContext&) {});
    SceneManager::Register("Farming", [](engine::SceneBuildContext&) { GameObject::Create("Farm"); });
    ASSERT_TRUE(SceneManager::LoadScene(0));
    driver.Step();

    menu->OpenFarming();
    EXPECT_TRUE(loading->LoadingScreenPanel->activeSelf());
    // The frame limit turns a load that never finishes into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 10 && SceneManager::activeSceneName() != "Farming"; ++frame)
        driver.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Farming");
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainMenu, FreeFarmWithoutALoadingScreenSaysSo) {
    BuildMenu(/*withLoadingScreen=*/false);
    driver.Step();
    menu->OpenFarming();
    driver.Step();
    // Without a loading screen no load is started at all, not even a direct one.
    EXPECT_FALSE(SceneManager::isLoading());
    ASSERT_EQ(errors.size(), 1u);
    // Looks for the component's name alone, so the rest of the message may be reworded.
    EXPECT_NE(errors[0].find("LoadingScreen"), std::string::npos) << errors[0];
}

TEST_F(MainMenu, WebButtonOpensHttpsAddressesOnly) {
    std::vector<std::string> opened;
    // Takes the place of the device's browser, recording each address and reporting success.
    engine::Device::SetOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    BuildMenu();
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/farm", true}, {"HTTPS://Example.com", true},
        {"http://example.com", false}, // the device would take it; the menu does not send it unencrypted
        {"file:///etc/passwd", false},      {"javascript:alert(1)", false},
        {"https:example.com", false},       {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        errors.clear();
        menu->OpenURL(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened[0], c.url);
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(errors.size(), 1u) << "a refusal is logged";
        }
    }
}

// Nothing to open the page with (no browser, or an address the menu will not send): the player reads
// that it did not open and where it points, instead of a button that seems to do nothing.
TEST_F(MainMenu, AWebPageThatDoesNotOpenSaysSoWithItsAddress) {
    bool browser = false;
    engine::Device::SetOpenURLHandler([&](const std::string&) { return browser; });
    BuildMenu();
    struct Case {
        const char* url;
        bool browser;
        const char* toast; // empty: none
    };
    const Case cases[] = {
        {"https://example.com/farm", false, "Web sayfası açılamadı: https://example.com/farm"},
        {"http://example.com", true, "Web sayfası açılamadı: http://example.com"},
        {"https://example.com/farm", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        toasts.clear();
        browser = c.browser;
        menu->OpenURL(c.url);
        if (*c.toast) {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0], c.toast);
        } else {
            EXPECT_TRUE(toasts.empty()) << toasts[0];
        }
    }
}

TEST_F(MainMenu, QuitEndsTheGame) {
    BuildMenu();
    EXPECT_FALSE(world->quitRequested());
    menu->QuitButton();
    EXPECT_TRUE(world->quitRequested());
}

} // namespace
