#include "game/frontend/MainMenuController.h"

#include "game/frontend/GameSettings.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/SettingsController.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/render/RenderSettings.h"

#include <string>
#include <string_view>

namespace {

void Show(engine::Handle<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* o = panel.get()) o->SetActive(shown);
}

bool IsHttps(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

} // namespace

void MainMenuController::Start() {
    engine::Time::SetTimeScale(1.0f);
    engine::QualitySettings::targetFrameRate = 60;
    LoadSettings();
    // The panel may start hidden, and then the engine would not start it until it is opened: the stored
    // settings must apply now. Its own Start call later does nothing.
    if (SettingsController* settings = controller.get()) settings->Start();
}

void MainMenuController::LoadSettings() {
    // As stored, not through the table's range: a profile no picker offers leaves the resolution alone.
    const SettingInfo& info = GameSettings::Info(Setting::GraphicProfile);
    SettingsController::ApplyResolution(engine::PreferenceStore::GetInt(info.key, info.defaultValue));
}

void MainMenuController::OpenFarming() {
    LoadingScreen* loading = GetComponentInParent<LoadingScreen>();
    if (!loading) {
        engine::Log::Error(
            engine::Str("MainMenuController on '", name(), "' finds no LoadingScreen above it"));
        return;
    }
    loading->LoadSceneByName(std::string(WellKnownNames::farmingScene));
}

void MainMenuController::OpenMissionsPanel() {
    Show(missionsPanel, true);
}

void MainMenuController::CloseMissionsPnael() {
    Show(missionsPanel, false);
}

void MainMenuController::SettingsButton() {
    Show(settingsPanel, true);
}

void MainMenuController::CloseSettingsPanel() {
    Show(settingsPanel, false);
}

void MainMenuController::OpenURL(const std::string& url) {
    // Whatever stops the page (no browser to hand it to, an address the menu will not send), the player
    // is told, with the address, so it can be typed in elsewhere.
    std::string message = LocalizeText::GetValueFromKey(TextKeys::websiteNotOpened);
    message += ' ';
    message += engine::Device::EscapeForLog(url);
    auto tell = [message] { LocalizeText::Showtoast(message); };
    // The menu only links to the game's web page: a plain-text address bound in the scene never opens
    // unencrypted, whatever the device would accept.
    if (!IsHttps(url)) {
        engine::Log::Error(engine::Str("Refusing to open address '", engine::Device::EscapeForLog(url),
                                       "': the menu opens https addresses only"));
        tell();
        return;
    }
    engine::Device::OpenURL(url, tell);
}

void MainMenuController::QuitButton() {
    engine::Device::Quit();
}
