#include "game/frontend/SettingsController.h"

#include "game/frontend/GameSettings.h"
#include "game/frontend/ItemSelector.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/OriginalResoluiton.h"
#include "game/frontend/TextKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <iterator>
#include <string>

namespace {

// Stores a picker's value. A value the picker range allows but the store could not keep (a read-only or
// full data folder) is still in force for this run; the player is told it will not survive a restart.
void Store(Setting setting, int32_t value) {
    const SettingInfo& info = GameSettings::Info(setting);
    if (value < info.minValue || value > info.maxValue) {
        // Only a scene whose picker offers more than the table allows gets here; the store keeps its old
        // value and readers go on seeing that.
        engine::Log::WarnOnce(engine::Str("setting-range-", info.key, "-", value),
                              engine::Str("setting '", info.key, "' is not stored: ", value, " is outside ",
                                          info.minValue, " to ", info.maxValue));
        return;
    }
    if (!GameSettings::Write(setting, value))
        LocalizeText::Showtoast(LocalizeText::GetValueFromKey(TextKeys::settingNotSaved));
}

// The stored value as it is, range or not: the profile and shadow rules leave the screen alone for a value
// they do not know, which reading it through the table (as its default) would not.
int32_t StoredAsIs(Setting setting, int32_t missing) {
    return engine::PreferenceStore::GetInt(GameSettings::Info(setting).key, missing);
}

std::string OnOffLabel(bool on) {
    return LocalizeText::GetValueFromKey(on ? TextKeys::on : TextKeys::off);
}

// "%50" for 5: the sound level in tenths shown as a percentage.
std::string PercentLabel(int32_t soundLevel) {
    std::string label = "%";
    label += std::to_string(soundLevel * 10);
    return label;
}

int GraphicsTier(int32_t profile) {
    return profile > 2 ? 1 : 0;
}

} // namespace

void SettingsController::Start() {
    if (started_) return;
    started_ = true;
    LoadSavedSettings();
    GraphicsSet();
    ShadowsOnOff();
    ShadowsDistanceSet();
}

void SettingsController::LoadSavedSettings() {
    ItemSelector* g = graphics.get();
    ItemSelector* view = viewDistance.get();
    ItemSelector* shadows = shadowsOnOff.get();
    ItemSelector* distance = shadowsDistance.get();
    ItemSelector* sound = soundLevel.get();

    const int32_t profile =
        StoredAsIs(Setting::GraphicProfile, GameSettings::Info(Setting::GraphicProfile).defaultValue);
    // View distance and sound go through the table, so the labels show what the cameras and the mixer
    // actually use (they read the same table).
    const int32_t viewValue = GameSettings::ViewDistance();
    const int32_t soundValue = GameSettings::SoundLevel();

    if (g) g->SetValue1(profile);
    if (view) view->SetValue1(viewValue);
    // The scene's own starting value stands in for a missing key.
    if (shadows) shadows->SetValue1(StoredAsIs(Setting::ShadowsOnOff, shadows->Value1()));
    if (distance) distance->SetValue1(GameSettings::ShadowDistance());
    if (sound) sound->SetValue1(soundValue);

    engine::QualitySettings::qualityTier = GraphicsTier(profile);
    if (view) view->SetText(std::to_string(viewValue * 100));
    if (sound) sound->SetText(PercentLabel(soundValue));
    engine::AudioListener::SetVolume(static_cast<float>(soundValue) / 10.0f);

    // The window's real state: F11 may have switched it since the value was stored.
    ShowWindowMode();
}

void SettingsController::OnEnable() {
    ShowWindowMode();
}

void SettingsController::Update() {
    ShowWindowMode();
}

void SettingsController::ShowWindowMode() {
    ItemSelector* full = fullScreen.get();
    if (!full) return;
    const int32_t on = engine::Screen::fullScreen() ? 1 : 0;
    // Only on a change: the label is laid out again only when its text changes.
    if (full->Value1() == on && full->text && full->text->text() == OnOffLabel(on == 1)) return;
    full->SetValue1(on);
    full->SetText(OnOffLabel(on == 1));
}

void SettingsController::GraphicsSet() {
    ItemSelector* g = graphics.get();
    if (!g) return;
    const int32_t profile = g->Value();
    Store(Setting::GraphicProfile, profile);
    if (profile < 1 || profile > static_cast<int32_t>(TextKeys::graphicsProfileLevels.size())) return;
    g->SetText(LocalizeText::GetValueFromKey(TextKeys::graphicsProfileLevels[profile - 1]));
    ApplyResolution(profile);
    engine::QualitySettings::qualityTier = GraphicsTier(profile);
}

void SettingsController::ViewDistanceSet() {
    ItemSelector* view = viewDistance.get();
    if (!view) return;
    Store(Setting::ViewDistance, view->Value());
    view->SetText(std::to_string(view->Value() * 100));
}

void SettingsController::ShadowsOnOff() {
    ItemSelector* shadows = shadowsOnOff.get();
    if (!shadows) return;
    const int32_t on = shadows->Value();
    Store(Setting::ShadowsOnOff, on);
    if (on != 0 && on != 1) return;
    engine::QualitySettings::shadows =
        on == 1 ? engine::ShadowQuality::HardOnly : engine::ShadowQuality::Disable;
    shadows->SetText(OnOffLabel(on == 1));
}

void SettingsController::ShadowsDistanceSet() {
    ItemSelector* distance = shadowsDistance.get();
    if (!distance) return;
    Store(Setting::ShadowDistance, distance->Value());
    distance->SetText(std::to_string(distance->Value()));
    engine::QualitySettings::shadowDistance = static_cast<float>(distance->Value());
}

void SettingsController::SoundSet() {
    ItemSelector* sound = soundLevel.get();
    if (!sound) return;
    Store(Setting::SoundLevel, sound->Value());
    engine::AudioListener::SetVolume(static_cast<float>(sound->Value()) / 10.0f);
    sound->SetText(PercentLabel(sound->Value()));
}

void SettingsController::FullScreenSet() {
    ItemSelector* full = fullScreen.get();
    if (!full) return;
    const int32_t wanted = full->Value();
    if (wanted != 0 && wanted != 1) {
        Store(Setting::FullScreen, wanted);
        return;
    }
    engine::Screen::SetFullScreen(wanted == 1);
    // The window may not take the mode (no screen to fill headless, a window manager that refuses): what
    // is stored and shown is the mode it is in.
    const int32_t on = engine::Screen::fullScreen() ? 1 : 0;
    Store(Setting::FullScreen, on);
    full->SetValue1(on);
    full->SetText(OnOffLabel(on == 1));
}

float SettingsController::ResolutionScale(int32_t profile) {
    // Profiles 1 ... 5, from a third of the launch size (the oldest phones) to three quarters.
    constexpr float kScales[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.75f};
    if (profile < 1 || profile > static_cast<int32_t>(std::size(kScales))) return 0.0f;
    return kScales[profile - 1];
}

bool SettingsController::TargetResolution(int32_t profile, int32_t& width, int32_t& height) {
    const float scale = ResolutionScale(profile);
    if (scale == 0.0f) return false;
    // Whole pixels toward zero, always from the launch size: a second profile never compounds the first.
    width = static_cast<int32_t>(std::trunc(static_cast<float>(OriginalResoluiton::width) * scale));
    height = static_cast<int32_t>(std::trunc(static_cast<float>(OriginalResoluiton::height) * scale));
    return true;
}

bool SettingsController::ApplyResolution(int32_t profile) {
    int32_t width = 0, height = 0;
    if (!TargetResolution(profile, width, height)) return false;
    if (OriginalResoluiton::width <= 0 || OriginalResoluiton::height <= 0) {
        // The launch size was never recorded: scaling nothing would drop the picture to the smallest
        // render scale, so the resolution stays as it is.
        engine::Log::WarnOnce(
            "settings-no-launch-size",
            "graphics profile: the launch screen size is unknown; resolution left as it is");
        return false;
    }
    // The window keeps its mode: on the desktop a profile change must not switch to full screen.
    engine::Screen::SetResolution(width, height, engine::Screen::fullScreen());
    return true;
}
