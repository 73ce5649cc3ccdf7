#pragma once
// The player's settings: their preference keys, defaults and the values their pickers offer, in one
// table. Every reader goes through here, so a stored value no picker can choose (a hand-edited file, an
// older version's value) never reaches a camera or the mixer: it reads as missing, that is as its
// default, and the log says so once. The first-run guide keeps its progress here too, as a setting
// without a picker.
#include <span>
#include <string_view>

enum class Setting {
    GraphicProfile,
    ViewDistance,
    ShadowsOnOff,
    ShadowDistance,
    SoundLevel,
    FullScreen,
    GuideStep,    // no picker: how far the first-run guide on the farm has got (game/farm/GuideSteps.h)
    MissionsDone, // no picker: bit n - 1 set once mission n has been completed
};

struct SettingInfo {
    Setting setting;
    std::string_view key; // the preference key
    int defaultValue;
    int minValue, maxValue; // what the picker can choose (the setting can hold), both included
};

class GameSettings {
public:
    GameSettings() = delete;

    // Every setting in picker order.
    static std::span<const SettingInfo> All();
    static const SettingInfo& Info(Setting setting);

    // The stored value when the picker could have chosen it, else the default (logged once per key and
    // stored value).
    static int Read(Setting setting);
    // Stores a value the picker offers; false when it is outside the picker's range or was not saved.
    static bool Write(Setting setting, int value);

    static int GraphicProfile() { return Read(Setting::GraphicProfile); } // 1 ... 5
    static int ViewDistance() { return Read(Setting::ViewDistance); }     // hundreds of metres
    static bool ShadowsOn() { return Read(Setting::ShadowsOnOff) == 1; }
    static int ShadowDistance() { return Read(Setting::ShadowDistance); } // metres
    static int SoundLevel() { return Read(Setting::SoundLevel); }         // 0 ... 10 tenths of full volume
    // Desktop only: whether the window fills the screen (F11 and the settings panel both store it).
    static bool FullScreen() { return Read(Setting::FullScreen) == 1; }

    // Whether mission `number` (1 ...) has been completed once; marking it keeps the others' marks.
    static bool MissionDone(int number);
    static void MarkMissionDone(int number);

    // The far clip distance of the player's and the vehicles' cameras, in metres.
    static float FarClipDistance() { return ViewDistance() * 100.0f; }
    // The master volume, 0 ... 1.
    static float MasterVolume() { return SoundLevel() / 10.0f; }

    // Forgets which out-of-range values were already reported.
    static void ResetForTesting();
};
