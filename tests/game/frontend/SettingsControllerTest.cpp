// The settings panel on a 2400 x 1080 phone: what the stored values (or their absence) put on screen,
// into the renderer and the mixer, and what a change stores.
#include "MenuFixture.h"

#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingsController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::PreferenceStore;
using engine::QualitySettings;
using engine::Screen;

// Each test goes through Build and then StartUp, because the controller reads the stored values in
// its start-up and not when it is added. Values may be stored before or after Build, but they must
// be in place before StartUp. From then on a picker's change runs its bound apply operation
// through the event.
class SettingsPanel : public MenuFixture {
protected:
    // The panel as the menu scene builds it: each picker's event bound to its apply operation and its
    // range as the settings table offers it. The shadows picker starts at 1 in the scene.
    void Build(bool withFullScreen = false) {
        panel = engine::GameObject::Create("SettingsPanel");
        settings = panel->AddComponent<SettingsController>();
        // Creates one picker from the settings table, so its key and range come from GameSettings
        // and only the starting value is given here.
        auto picker = [&](Setting setting, int start, void (SettingsController::*apply)()) {
            const SettingInfo& info = GameSettings::Info(setting);
            ItemSelector* p = Picker(info.key, info.minValue, info.maxValue, start, panel);
            // The listener outlives this call and Build may run again in the same test. A local
            // copy ties each picker to the controller it was built with, where capturing the
            // member through the fixture would follow the pointer to the newest one.
            SettingsController* s = settings;
            p->hedefEvent.AddListener([s, apply] { (s->*apply)(); });
            return p;
        };
        // The starting values differ from the defaults wherever a default is expected: 1 against 3
        // for the profile, 1 against 7 for the view distance, 5 against 15 for the shadow
        // distance. A picker that start-up skipped would therefore show.
        graphics = picker(Setting::GraphicProfile, 1, &SettingsController::GraphicsSet);
        view = picker(Setting::ViewDistance, 1, &SettingsController::ViewDistanceSet);
        shadows = picker(Setting::ShadowsOnOff, 1, &SettingsController::ShadowsOnOff);
        distance = picker(Setting::ShadowDistance, 5, &SettingsController::ShadowsDistanceSet);
        sound = picker(Setting::SoundLevel, 0, &SettingsController::SoundSet);
        settings->graphics.Reset(graphics);
        settings->viewDistance.Reset(view);
        settings->shadowsOnOff.Reset(shadows);
        settings->shadowsDistance.Reset(distance);
        settings->soundLevel.Reset(sound);
        // Without this picker the controller's fullScreen reference stays unset, so the tests that
        // leave it out also run start-up without one.
        if (withFullScreen) {
            full = picker(Setting::FullScreen, 0, &SettingsController::FullScreenSet);
            settings->fullScreen.Reset(full);
        }
    }
    // The engine's first frame: the panel's start-up.
    void StartUp() { driver.Step(); }

    static bool Stored(std::string_view key) { return PreferenceStore::HasKey(key); }
    // A missing key reads as -1, so a key that really held -1 would look the same. Stored tells
    // the two apart.
    static int StoredValue(std::string_view key) { return PreferenceStore::GetInt(key, -1); }

    engine::GameObject* panel = nullptr;
    SettingsController* settings = nullptr;
    ItemSelector *graphics = nullptr, *view = nullptr, *shadows = nullptr, *distance = nullptr,
                 *sound = nullptr, *full = nullptr;
};

TEST_F(SettingsPanel, FirstLaunchAppliesTheDefaults) {
    Build();
    StartUp();

    EXPECT_EQ(graphics->Value(), 3);
    EXPECT_EQ(Label(graphics), "Orta");
    EXPECT_EQ(Screen::width(), 1200) << "half the launch width";
    EXPECT_EQ(Screen::height(), 540);
    EXPECT_EQ(Screen::windowWidth(), kLaunchWidth) << "the window keeps its size";
    EXPECT_EQ(QualitySettings::qualityTier, 1) << "second tier";

    // The picker counts in hundreds: value 7 gives the label 700 and a far clip distance of 700.
    EXPECT_EQ(view->Value(), 7);
    EXPECT_EQ(Label(view), "700");
    EXPECT_EQ(GameSettings::FarClipDistance(), 700.0f);

    // The sound picker counts in tenths, so the default of 5 reads as %50 and sets the volume to
    // 0.5.
    EXPECT_EQ(Label(sound), "%50");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);

    EXPECT_EQ(distance->Value(), 15);
    EXPECT_EQ(Label(distance), "15");
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance, 15.0f);

    // Missing shadows key: the scene's starting value stands.
    EXPECT_EQ(shadows->Value(), 1);
    // The apply step runs even though no key was stored, which is why the renderer and the label
    // agree with the picker's 1.
    EXPECT_EQ(QualitySettings::shadows, engine::ShadowQuality::HardOnly);
    EXPECT_EQ(Label(shadows), "Açık");

    // The three apply steps of the start-up write their values back; loading alone stores nothing.
    EXPECT_EQ(StoredValue("graphicProfile"), 3);
    EXPECT_EQ(StoredValue("shadowsOnOff"), 1);
    EXPECT_EQ(StoredValue("shadowDistance"), 15);
    EXPECT_FALSE(Stored("viewDistance"));
    EXPECT_FALSE(Stored("soundLevel"));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(SettingsPanel, EachProfileScalesTheLaunchSize) {
    Build();
    StartUp();
    // The five profiles take 30, 40, 50, 60 and 75 percent of the 2400 x 1080 launch size. Profile
    // 1, for example, gives 2400 * 0.3 = 720 by 1080 * 0.3 = 324. The second tier begins at
    // profile 3.
    struct Case {
        int profile;
        int width, height;
        int tier;
        const char* label;
    };
    // Applied one after another, out of order: each scales the launch size, never the current one.
    const Case cases[] = {
        {5, 1800, 810, 1, "Çok Yüksek"}, {1, 720, 324, 0, "Çok Düşük"}, {4, 1440, 648, 1, "Yüksek"},
        {2, 960, 432, 0, "Düşük"},       {3, 1200, 540, 1, "Orta"},     {5, 1800, 810, 1, "Çok Yüksek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        int w = 0, h = 0;
        // The computed size is checked before the picker moves, so a failure here points at the
        // arithmetic and one further down at applying it.
        ASSERT_TRUE(SettingsController::TargetResolution(c.profile, w, h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);

        // SetValue fires the picker's event, which runs GraphicsSet. Profile 1 comes right after
        // profile 5, so scaling the current width would give 1800 * 0.3 = 540 instead of 720.
        graphics->SetValue(c.profile);
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        EXPECT_EQ(QualitySettings::qualityTier, c.tier);
        EXPECT_EQ(Label(graphics), c.label);
        EXPECT_EQ(StoredValue("graphicProfile"), c.profile);
    }
    // The launch size is the base of every scaling and must survive all the changes. If a profile
    // wrote its result back here, the next one would start from a shrunken base.
    EXPECT_EQ(OriginalResoluiton::width, kLaunchWidth);
    EXPECT_EQ(OriginalResoluiton::height, kLaunchHeight);
}

TEST_F(SettingsPanel, ProfileArrowsWrapThroughAllFive) {
    Build();
    PreferenceStore::SetInt("graphicProfile", 5);
    StartUp();
    // The range is 1 to 5, so a step up from 5 lands on 1 and a step down from 1 returns to 5.
    // Both steps also change the resolution, which shows that wrapping fires the event like an
    // ordinary step.
    graphics->Next();
    EXPECT_EQ(graphics->Value(), 1);
    EXPECT_EQ(Screen::width(), 720);
    graphics->Previous();
    EXPECT_EQ(graphics->Value(), 5);
    EXPECT_EQ(Screen::width(), 1800);
}

TEST_F(SettingsPanel, StoredProfileOutsideTheFiveLeavesLabelAndResolution) {
    struct Case {
        int stored;
        int tier; // the tier rule still applies: second above 2
    };
    // Values 0 and -3 are not above 2 and give tier 0, while 6 and 1000 are above it and give tier
    // 1. None of them has a label or a scale, so those two stay as they were.
    for (Case c : {Case{0, 0}, Case{6, 1}, Case{-3, 0}, Case{1000, 1}}) {
        SCOPED_TRACE(c.stored);
        // The quality settings are shared static state. Resetting them keeps the tier of the
        // previous round from deciding this one.
        QualitySettings::Reset();
        Build();
        PreferenceStore::SetInt("graphicProfile", c.stored);
        StartUp();
        EXPECT_EQ(Label(graphics), kAuthoredLabel);
        EXPECT_FLOAT_EQ(QualitySettings::renderScale, 1.0f);
        EXPECT_EQ(Screen::width(), kLaunchWidth);
        EXPECT_EQ(QualitySettings::qualityTier, c.tier);
        EXPECT_EQ(StoredValue("graphicProfile"), c.stored) << "the stored value is left as it was";
        EXPECT_TRUE(toasts.empty()) << "nothing failed to save";
        // Removes this round's controller and pickers before the next Build creates another set in
        // the same world.
        engine::DestroyImmediate(panel);
    }
}

TEST_F(SettingsPanel, ShadowsFollowTheStoredSwitchAndIgnoreOtherValues) {
    struct Case {
        const char* what;
        // The loop turns -1 into a deleted key, so a stored -1 cannot be tested through this
        // table.
        int stored; // -1: no key
        int sceneStart;
        engine::ShadowQuality shadowsAfter;
        const char* label;
    };
    const Case cases[] = {
        {"stored on", 1, 0, engine::ShadowQuality::HardOnly, "Açık"},
        {"stored off", 0, 1, engine::ShadowQuality::Disable, "Kapalı"},
        {"missing: the scene's off", -1, 0, engine::ShadowQuality::Disable, "Kapalı"},
        {"stored 2 changes nothing", 2, 1, engine::ShadowQuality::HardOnly, kAuthoredLabel},
        {"stored -7 changes nothing", -7, 0, engine::ShadowQuality::HardOnly, kAuthoredLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last two cases expect hard shadows only because this reset put them there. With -7
        // stored and the scene at off, HardOnly afterwards proves that neither value was applied.
        QualitySettings::Reset(); // hard shadows
        Build();
        // Written to the field directly, because SetValue would fire the event, and the apply
        // operation would store the value before start-up has read anything.
        shadows->value = c.sceneStart;
        // The key has to be deleted and not merely left unset, since the round before stored one.
        if (c.stored == -1)
            PreferenceStore::DeleteKey("shadowsOnOff");
        else
            PreferenceStore::SetInt("shadowsOnOff", c.stored);
        StartUp();
        EXPECT_EQ(QualitySettings::shadows, c.shadowsAfter);
        EXPECT_EQ(Label(shadows), c.label);
        engine::DestroyImmediate(panel);
    }
    // The switch itself, from the scene's on.
    PreferenceStore::DeleteKey("shadowsOnOff");
    Build();
    StartUp();
    // With only 0 and 1 in the range, Next works as a toggle: 1 wraps to 0, and the second press
    // goes back to 1.
    shadows->Next();
    EXPECT_EQ(QualitySettings::shadows, engine::ShadowQuality::Disable);
    EXPECT_EQ(Label(shadows), "Kapalı");
    EXPECT_EQ(StoredValue("shadowsOnOff"), 0);
    shadows->Next();
    EXPECT_EQ(QualitySettings::shadows, engine::ShadowQuality::HardOnly);
    EXPECT_EQ(Label(shadows), "Açık");
    EXPECT_EQ(StoredValue("shadowsOnOff"), 1);
}

TEST_F(SettingsPanel, StoredValuesComeBackOnTheNextLaunch) {
    PreferenceStore::SetInt("graphicProfile", 2);
    PreferenceStore::SetInt("viewDistance", 12);
    PreferenceStore::SetInt("shadowDistance", 40);
    // Zero is a valid stored level and must stay silent. Treating it like a missing key would
    // bring back the default of %50.
    PreferenceStore::SetInt("soundLevel", 0);
    Build();
    StartUp();
    // Profile 2 takes 40 percent of 2400, which is 960, and is not above 2, so the tier is the
    // first one.
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(QualitySettings::qualityTier, 0);
    EXPECT_EQ(Label(view), "1200");
    EXPECT_EQ(Label(distance), "40");
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance, 40.0f);
    EXPECT_EQ(Label(sound), "%0");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
}

// A hand-edited or older file: the labels show what the cameras, the renderer and the mixer will use,
// not a number no picker offers.
TEST_F(SettingsPanel, StoredValuesNoPickerOffersShowTheirDefaults) {
    PreferenceStore::SetInt("viewDistance", 0);
    PreferenceStore::SetInt("shadowDistance", 500);
    // Looks like a percentage, but the picker counts in tenths, so 50 would mean a volume of 5.0.
    // It falls back to 5, shown as %50.
    PreferenceStore::SetInt("soundLevel", 50);
    Build();
    StartUp();
    EXPECT_EQ(Label(view), "700");
    EXPECT_EQ(GameSettings::FarClipDistance(), 700.0f);
    EXPECT_EQ(Label(distance), "15");
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance, 15.0f);
    EXPECT_EQ(Label(sound), "%50");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
}

TEST_F(SettingsPanel, ChangesAreStoredAndAppliedAtOnce) {
    Build();
    StartUp();
    view->SetValue(3);
    EXPECT_EQ(Label(view), "300");
    EXPECT_EQ(StoredValue("viewDistance"), 3);
    EXPECT_EQ(GameSettings::FarClipDistance(), 300.0f) << "the next farm's cameras read it";

    // Steps from the default 5 to 6, and the stored number is the picker's 6, not the 60 on the
    // label.
    sound->Next();
    EXPECT_EQ(Label(sound), "%60");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
    EXPECT_EQ(StoredValue("soundLevel"), 6);

    distance->SetValue(30);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance, 30.0f);
    EXPECT_EQ(Label(distance), "30");
    EXPECT_EQ(StoredValue("shadowDistance"), 30);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(SettingsPanel, AnUnsavedChangeSaysSoAndStaysInForce) {
    // Opened before start-up, so every write from there on goes to a store that cannot save.
    OpenUnwritableStore();
    Build();
    StartUp();
    // Start-up writes values back too. Its messages are dropped here so that the count of one
    // below belongs to the sound change alone.
    toasts.clear();

    sound->SetValue(8);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Ayar kaydedilemedi");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
    EXPECT_EQ(Label(sound), "%80");
    EXPECT_EQ(StoredValue("soundLevel"), 8) << "the store holds it for this run";

    // Each failed save gives its own message, and the profile is applied all the same: 75 percent
    // of 2400 is 1800.
    graphics->SetValue(5);
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_EQ(Screen::width(), 1800);
}

TEST_F(SettingsPanel, StartUpRunsOnceWhoeverCallsItFirst) {
    Build();
    settings->Start(); // the main menu calls it before the engine does
    ASSERT_EQ(Label(view), "700");
    // A picker moved quietly between the two calls: a second start-up would load over it.
    view->SetValue1(2);
    StartUp(); // the engine's own Start
    // No view distance was stored by start-up, so loading again would put the default 7 over this
    // 2.
    EXPECT_EQ(view->Value(), 2);
}

TEST_F(SettingsPanel, ProfileChangesKeepTheWindowMode) {
    Build(/*withFullScreen=*/true);
    StartUp();
    EXPECT_FALSE(Screen::fullScreen());
    graphics->SetValue(4);
    EXPECT_FALSE(Screen::fullScreen()) << "a profile must not switch a desktop window to full screen";

    full->SetValue(1);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Label(full), "Açık");
    EXPECT_EQ(StoredValue("fullScreen"), 1);
    // Applying a profile sets a new resolution, and that step has to pass on the current window
    // mode. It is tried from both modes because a fixed value would pass in one of them.
    graphics->SetValue(2);
    EXPECT_TRUE(Screen::fullScreen()) << "nor back to a window";
    EXPECT_EQ(Screen::width(), 960);

    full->Next();
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Label(full), "Kapalı");
    EXPECT_EQ(StoredValue("fullScreen"), 0);
}

TEST_F(SettingsPanel, FullScreenPickerShowsTheWindowsRealState) {
    // Stored as full screen, but the window was switched back (F11) before the menu started.
    PreferenceStore::SetInt("fullScreen", 1);
    Build(/*withFullScreen=*/true);
    StartUp();
    // The picker follows the window and not the stored 1. Both the screen and the store must come
    // through start-up unchanged, so the stored wish and the shown state may differ.
    EXPECT_EQ(full->Value(), 0);
    EXPECT_EQ(Label(full), "Kapalı");
    EXPECT_FALSE(Screen::fullScreen()) << "loading does not switch the window";
    EXPECT_EQ(StoredValue("fullScreen"), 1) << "nor store anything";
}

// F11 (or the window manager) switches the window while the panel is open, or while it is closed and
// opens again: the picker shows the mode the window is in, and its next step starts from there.
TEST_F(SettingsPanel, FullScreenPickerFollowsTheWindowWhileItShows) {
    Build(/*withFullScreen=*/true);
    StartUp();
    ASSERT_EQ(Label(full), "Kapalı");

    Screen::SetFullScreen(true); // what F11 does
    driver.Step();
    EXPECT_EQ(full->Value(), 1);
    EXPECT_EQ(Label(full), "Açık");

    panel->SetActive(false);
    Screen::SetFullScreen(false);
    driver.Step();
    panel->SetActive(true);
    EXPECT_EQ(full->Value(), 0) << "opening the panel shows the mode the window took while it was closed";
    EXPECT_EQ(Label(full), "Kapalı");

    full->Next();
    EXPECT_TRUE(Screen::fullScreen()) << "the step goes from the real mode";
    EXPECT_EQ(Label(full), "Açık");
    EXPECT_EQ(StoredValue("fullScreen"), 1);
}

TEST_F(SettingsPanel, UnknownLaunchSizeLeavesTheResolution) {
    // Must be zero before start-up applies the default profile. Any share of 0 x 0 is 0, so there
    // is no size to set, but the label and the tier do not depend on it and are still applied.
    OriginalResoluiton::width = OriginalResoluiton::height = 0;
    Build();
    StartUp();
    EXPECT_FLOAT_EQ(QualitySettings::renderScale, 1.0f) << "not the smallest scale the renderer allows";
    EXPECT_EQ(Label(graphics), "Orta");
    EXPECT_EQ(QualitySettings::qualityTier, 1);
}

} // namespace
