#include "game/frontend/GameSettings.h"

#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"

#include <map>
#include <string>

namespace {

// The pickers' ranges (and the guide's steps). View distance runs to 1.5 km (the farm is half a kilometre
// across) and never below 100 m, so the far clip stays well past the near plane; shadows reach at most 60 m,
// past which a hard shadow map has too few texels to read.
constexpr SettingInfo kSettings[] = {
    {Setting::GraphicProfile, "graphicProfile", 3, 1, 5},
    {Setting::ViewDistance, "viewDistance", 7, 1, 15},
    {Setting::ShadowsOnOff, "shadowsOnOff", 1, 0, 1},
    {Setting::ShadowDistance, "shadowDistance", 15, 5, 60},
    {Setting::SoundLevel, "soundLevel", 5, 0, 10},
    {Setting::FullScreen, "fullScreen", 0, 0, 1},
    // Stored at every step the guide moves on, so a restart resumes where the player had got to.
    {Setting::GuideStep, "guideStep", 0, 0, 8},
    // A bit for each of the first sixteen missions, kept across restarts for the missions list's marks.
    {Setting::MissionsDone, "missionsDone", 0, 0, 0xFFFF},
};

constexpr int kMarkedMissions = 16;

// Key -> the stored value last reported, so each camera's read does not repeat the warning.
std::map<std::string_view, int>& Reported() {
    static std::map<std::string_view, int> reported;
    return reported;
}

bool Allowed(const SettingInfo& info, int value) {
    return value >= info.minValue && value <= info.maxValue;
}

} // namespace

std::span<const SettingInfo> GameSettings::All() {
    return kSettings;
}

const SettingInfo& GameSettings::Info(Setting setting) {
    for (const SettingInfo& info : kSettings)
        if (info.setting == setting) return info;
    return kSettings[0]; // unreachable: every enumerator has a row
}

int GameSettings::Read(Setting setting) {
    const SettingInfo& info = Info(setting);
    if (!engine::PreferenceStore::HasKey(info.key)) return info.defaultValue;
    int stored = engine::PreferenceStore::GetInt(info.key, info.defaultValue);
    if (Allowed(info, stored)) return stored;
    auto [it, first] = Reported().try_emplace(info.key, stored);
    if (first || it->second != stored) {
        it->second = stored;
        engine::Log::Warning(engine::Str("setting '", info.key, "' is stored as ", stored, ", outside ",
                                         info.minValue, " to ", info.maxValue, "; using ",
                                         info.defaultValue));
    }
    return info.defaultValue;
}

bool GameSettings::Write(Setting setting, int value) {
    const SettingInfo& info = Info(setting);
    if (!Allowed(info, value)) return false;
    return engine::PreferenceStore::SetInt(info.key, value);
}

void GameSettings::ResetForTesting() {
    Reported().clear();
}

bool GameSettings::MissionDone(int number) {
    if (number < 1 || number > kMarkedMissions) return false;
    return (Read(Setting::MissionsDone) >> (number - 1)) & 1;
}

void GameSettings::MarkMissionDone(int number) {
    if (number < 1 || number > kMarkedMissions) return;
    Write(Setting::MissionsDone, Read(Setting::MissionsDone) | (1 << (number - 1)));
}
