#pragma once
// The game clock and the day-night cycle, on the "Canvas" object next to the scene controller.
//
// One game minute passes every `TimeMultiplier` scaled seconds (at most one a frame, so a stall never
// skips hours of lighting). The clock shows HH:MM on two labels, turns the sun's parent node about its
// local z axis through the day, and at 05:00, 07:00, 19:00 and 20:00 starts timed blends of the sky,
// the sun colour and the ambient colour, switches the reflection texture and the fog colour, and tells
// the scene controller whether it is night (which reaches the driven vehicle's lamps). On the farm it is
// restored from the preference store at start ("Minutes", "Hours", "Days") and written back by
// SaveTime(); a mission keeps a time of its own (usesStoredClock).
//
// Blends are stepped routines in scaled seconds, independent of the time multiplier.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/Gradient.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class TextGraphic;
class Texture2D;
} // namespace engine

class GameController;

class DayNightManager : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<engine::TextGraphic> clock;
    engine::Handle<engine::TextGraphic> clock2;
    int32_t currentMinute = 0; // the start when no clock is stored
    int32_t currentHour = 0;
    // The farm's clock lives in the preference store. A mission plays at a time of day of its own
    // (false here): it always starts at currentHour:currentMinute, and neither reads nor writes the
    // farm's stored clock.
    bool usesStoredClock = true;
    std::shared_ptr<engine::Texture2D> skyboxNight;
    std::shared_ptr<engine::Texture2D> skyboxSunRise;
    std::shared_ptr<engine::Texture2D> skyboxDay;
    std::shared_ptr<engine::Texture2D> skyboxSunset;
    engine::Gradient gradientNightToSunrise; // ambient sky colour
    engine::Gradient gradientSunriseToDay;
    engine::Gradient gradientDayToSunset;
    engine::Gradient gradientSunsetToNight;
    engine::Gradient sunLightGradientNightToSunrise; // sun colour
    engine::Gradient sunLightGradientSunriseToDay;
    engine::Gradient sunLightGradientDayToSunset;
    engine::Gradient sunLightGradientSunsetToNight;
    std::shared_ptr<engine::Texture2D> cubeMapDay;    // reflection textures
    std::shared_ptr<engine::Texture2D> cubeMapSunset; // sunrise and sunset
    std::shared_ptr<engine::Texture2D> cubeMapNight;

    // Preference keys of the stored clock.
    static constexpr std::string_view kMinutesKey = "Minutes";
    static constexpr std::string_view kHoursKey = "Hours";
    static constexpr std::string_view kDaysKey = "Days";
    static constexpr float kStartTimeMultiplier = 12.0f; // seconds per game minute: "x 5"
    static constexpr float kSunStep = 0.2f;              // degrees per game minute, 05:00 ... 19:59
    static constexpr float kSunDown = -90.0f;            // degrees, through the night
    static inline const engine::Color kDayFog{0.54f, 0.54f, 0.54f, 1};
    static inline const engine::Color kNightFog{0.1f, 0.1f, 0.1f, 1};

    // Engine calls.
    void Start() override;
    void Update() override;

    // Properties: setting Minutes or Hours runs its change handler.
    int32_t Minutes() const { return minutes; }
    void SetMinutes(int32_t value);
    int32_t Hours() const { return hours; }
    void SetHours(int32_t value);
    int32_t Days() const { return days; }
    void SetDays(int32_t value) { days = value; }
    // Scaled seconds per game minute; smaller runs the clock faster.
    float TimeMultiplier() const { return timeMultiplier; }
    void SetTimeMultiplier(float value) { timeMultiplier = value; }

    // Restores the clock from the preference store (before the first frame); without usesStoredClock,
    // starts at the scene's time on day 0.
    void LoadTime();
    // Writes minutes, hours and days together, in one replace of the store's file. Bound to the game's
    // save action. False when they were not kept (the store could not be written). Without
    // usesStoredClock nothing is written and nothing failed: true.
    bool SaveTime();

    // Minute change: a value of 60 or more carries one hour; past 23 the day turns; labels follow.
    void OnMinutesChanged(int32_t value);
    // Hour change: 5, 7, 19 and 20 start their transitions; every other hour does nothing.
    void OnHoursChanged(int32_t value);
    // The lighting of a phase, without blends (once at start).
    void HourCheck(int32_t hour);

    // Read-outs for tests and the script dump.
    float TempSecond() const { return tempSecond; }
    float RotationOfSunLight() const { return rotationOfSunLight; }
    engine::Light* SunLight() const { return sunLight.get(); }
    bool SkyBlendRunning() const { return skyBlend.IsRunning(); }
    bool LightBlendRunning() const { return lightBlend.IsRunning(); }

private:
    engine::Routine LerpSkybox(std::shared_ptr<engine::Texture2D> a, std::shared_ptr<engine::Texture2D> b,
                               float time);
    engine::Routine LerpLight(const engine::Gradient* ambientGradient, const engine::Gradient* lightGradient,
                              float time);
    // A new blend of a kind replaces one still running, so two never fight over the same setting.
    void StartSkyBlend(const std::shared_ptr<engine::Texture2D>& a,
                       const std::shared_ptr<engine::Texture2D>& b, float time);
    void StartLightBlend(const engine::Gradient& ambient, const engine::Gradient& light, float time);
    void SetNight(bool night);
    void SetSunColor(engine::Color c);
    void UpdateClockLabels();

    int32_t minutes = 0;
    int32_t hours = 0;
    int32_t days = 0;
    float tempSecond = 0;
    engine::Handle<engine::Light> sunLight;
    float rotationOfSunLight = 0;
    float timeMultiplier = kStartTimeMultiplier;
    engine::Routine skyBlend;
    engine::Routine lightBlend;
};
