/*
 * Gives menu tests a world they can step by hand, with the static settings around it brought to a
 * known state before each test and put back after it. SetUp builds the render system before the
 * launch size is recorded, then opens the preferences, fills the string table and starts listening
 * to the log. Tests create pickers with Picker, step the driver, and read the outcome from Label,
 * toasts and warnings. A derived fixture calls this SetUp before its own work and this TearDown
 * after its own.
 */
#pragma once
// A headless menu world: the render system on a 2400 x 1080 null window (so Screen and the render scale
// behave as on a phone of that size), the launch size recorded from it, a private preference file, a
// small Turkish string table and a count of the toasts shown.
#include "game/frontend/ItemSelector.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/OriginalResoluiton.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a label shows before any code has touched it.
inline constexpr const char* kAuthoredLabel = "--";

class MenuFixture : public ::testing::Test {
protected:
    static constexpr int kLaunchWidth = 2400;
    static constexpr int kLaunchHeight = 1080;

    void SetUp() override {
        // Quality settings and volume are static and outlive a test, so they are reset here as
        // well as in TearDown.
        engine::QualitySettings::Reset();
        engine::AudioListener::SetVolume(1.0f);
        engine::RenderOptions o;
        o.headless = true;
        o.width = kLaunchWidth;
        o.height = kLaunchHeight;
        rs = engine::RenderSystem::Create(o);
        // A fatal failure leaves SetUp at once and GoogleTest skips the test body, but TearDown
        // still runs.
        ASSERT_NE(rs, nullptr);
        rsJoined = engine::SystemRegistration(*world, *rs);
        // Has to follow the creation of the render system, whose window supplies the size.
        OriginalResoluiton::SetResolution();

        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, hence the removal before the folder is created.
        dir_ = std::filesystem::temp_directory_path() / ("farm-menu-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::PreferenceStore::Open((dir_ / "preferences.txt").string());

        LocalizeText::ResetForTesting();
        LocalizeText::keyValuePairs =
            LocalizeText::ParseINI("text_VeryLow=Çok Düşük\ntext_Low=Düşük\n"
                                   "text_Medium=Orta\ntext_High=Yüksek\n"
                                   "text_VeryHigh=Çok Yüksek\ntext_On=Açık\n"
                                   "text_Off=Kapalı\n"
                                   "text_settingNotSaved=Ayar kaydedilemedi\n"
                                   "text_websiteNotOpened=Web sayfası açılamadı:\n");
        listener_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            constexpr std::string_view kToast = "Toast: ";
            // Toasts are recognised by their log line: "Toast: abc" is stored as "abc".
            if (std::string_view(e.message).starts_with(kToast))
                toasts.push_back(e.message.substr(kToast.size()));
            if (e.level == engine::LogLevel::Warning) warnings.push_back(e.message);
        });
    }

    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Log::RemoveListener(listener_);
        LocalizeText::ResetForTesting();
        // Closed before its folder is deleted.
        engine::PreferenceStore::Close();
        std::filesystem::remove_all(dir_);
        engine::QualitySettings::Reset();
        engine::AudioListener::SetVolume(1.0f);
        OriginalResoluiton::width = OriginalResoluiton::height = 0;
    }

    // A store that cannot be written: its folder is a plain file.
    void OpenUnwritableStore() {
        // A path that leads through a regular file cannot be opened, whatever rights the user has;
        // removing write permission would not stop a root user.
        std::filesystem::path blocker = dir_ / "blocker";
        {
            std::FILE* f = std::fopen(blocker.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        engine::PreferenceStore::Open((blocker / "preferences.txt").string());
    }

    // A picker with its own label, as the settings panel holds them.
    ItemSelector* Picker(std::string_view name, int minValue, int maxValue, int value,
                         engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create(name);
        if (parent) o->SetParent(parent, false);
        engine::GameObject* labelObject = engine::GameObject::Create("Label");
        labelObject->SetParent(o, false);
        auto* label = labelObject->AddComponent<engine::TextLabel>();
        // A recognisable start text lets a test tell whether the picker has written its label yet.
        label->SetText(kAuthoredLabel);
        auto* picker = o->AddComponent<ItemSelector>();
        picker->text.Reset(label);
        // The range and value are assigned directly rather than through SetValue1, as if they had
        // been authored in the scene.
        picker->minValue = minValue;
        picker->maxValue = maxValue;
        picker->value = value;
        return picker;
    }

    // Needs a picker whose text is set, as Picker does.
    static std::string Label(const ItemSelector* picker) { return picker->text->text(); }

    // The order of these members matters: the driver is built from the world, and destruction runs
    // backwards, so the registration ends before the render system and the world it refers to.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::RenderSystem> rs;
    engine::SystemRegistration rsJoined;
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
    std::vector<std::string> toasts;
    std::vector<std::string> warnings;

private:
    std::filesystem::path dir_;
    int listener_ = -1;
};
