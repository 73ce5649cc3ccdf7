/*
 * Turns scaled frame time into game minutes and carries them upward: Update calls SetMinutes,
 * whose handler may call SetHours, whose handler may start a sky blend and a light blend.
 * HourCheck is the other route to the lighting: it sets a phase's settled look at once, and Start
 * calls it after LoadTime because it reads the restored hour and minute. The blend routines write
 * the skybox material, the sun colour and the ambient colour over the frames that follow.
 */
#include "game/farm/DayNightManager.h"

#include "game/farm/GameController.h"
#include "game/specializations/DayTime.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"

#include <cstdio>
#include <string>

using engine::Color;
using engine::Gradient;
using engine::RenderSettings;
using engine::Texture2D;

namespace {

// A phase's settled colour is where its gradient starts.
Color FirstKey(const Gradient& g) {
    return g.colorKeys().empty() ? g.Evaluate(0.0f) : g.colorKeys().front().color;
}

engine::Material* Sky() {
    return RenderSettings::skybox.get();
}

// A stored value the clock could never have written (a damaged or hand-edited preference file) plays
// as the scene's start instead of showing "37:80" and skipping the day's transitions.
int32_t StoredOr(std::string_view key, int32_t fallback, int32_t lowest, int32_t highest) {
    const int32_t v = engine::PreferenceStore::GetInt(key, fallback);
    if (v >= lowest && v <= highest) return v;
    engine::Log::WarnOnce(std::string("clock:") + std::string(key),
                          "stored clock value " + std::string(key) + "=" + std::to_string(v) +
                              " is out of range; starting from the scene's time");
    return fallback;
}

} // namespace

void DayNightManager::Start() {
    engine::GameObject* sun = engine::GameObject::Find(WellKnownNames::sunLight);
    sunLight.Reset(sun ? sun->GetComponent<engine::Light>() : nullptr);
    if (!sunLight)
        engine::Log::ErrorOnce("DayNightManager:sun", "DayNightManager: no light on a \"SunLight\" object");
    LoadTime();
    DayTime::SetDayTime(days, hours, minutes);
    HourCheck(hours);
}

void DayNightManager::Update() {
    const float dt = engine::Time::deltaTime();
    tempSecond += dt;
    // Only a frame that moves time counts: lowering the multiplier on the pause menu must not let a
    // minute slip by while the game stands still.
    if (dt > 0.0f && tempSecond >= timeMultiplier) {
        // At 04:59 this passes 60 and the handler has carried it to 05:00 on return, so the lines
        // below already see hour 5.
        SetMinutes(minutes + 1);
        DayTime::SetDayTime(days, hours, minutes);
        // Hours 5 to 19 hold 900 minutes, so 900 steps of 0.2 degrees turn the sun by 180. Hour 20
        // matches neither branch and the sun keeps its last angle until 21:00 puts it at -90;
        // hours 0 to 4 leave that angle alone.
        if (hours >= 5 && hours <= 19)
            rotationOfSunLight += kSunStep;
        else if (hours >= 21 && hours <= 23)
            rotationOfSunLight = kSunDown;
        // Restarts from zero instead of keeping the remainder: with a multiplier of 12, a frame of
        // 30 seconds yields one minute and the other 18 seconds are dropped.
        tempSecond = 0.0f;
    }
    // Written every frame, so the angle from HourCheck shows before the first minute has passed. A
    // sun without a parent node is not turned.
    if (engine::Light* sun = sunLight.get())
        if (engine::Transform* pivot = sun->transform()->parent())
            pivot->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, rotationOfSunLight));
}

void DayNightManager::SetMinutes(int32_t value) {
    minutes = value;
    OnMinutesChanged(value);
}

void DayNightManager::SetHours(int32_t value) {
    hours = value;
    OnHoursChanged(value);
}

void DayNightManager::LoadTime() {
    if (!usesStoredClock) {
        SetMinutes(currentMinute);
        SetHours(currentHour);
        days = 0;
        return;
    }
    SetMinutes(StoredOr(kMinutesKey, currentMinute, 0, 59));
    // SetHours does not redraw the labels, so they still show the earlier hour here; HourCheck
    // redraws them at the end of Start.
    SetHours(StoredOr(kHoursKey, currentHour, 0, 23));
    days = StoredOr(kDaysKey, 0, 0, INT32_MAX);
}

bool DayNightManager::SaveTime() {
    if (!usesStoredClock) return true;
    // One replace of the file: three would let a crash between them keep a minute of one day with the
    // hour of another.
    return engine::PreferenceStore::SetInts({{kMinutesKey, minutes}, {kHoursKey, hours}, {kDaysKey, days}});
}

void DayNightManager::OnMinutesChanged(int32_t value) {
    if (value >= 60) {
        // From 23:59 this passes 24, which starts no transition, and the check below makes it hour
        // 0 of the next day. One hour is carried whatever the value: 75 also ends at minute 0.
        SetHours(hours + 1);
        minutes = 0;
    }
    if (hours > 23) {
        hours = 0;
        days += 1;
    }
    UpdateClockLabels();
}

// Matches the exact hour, so the clock has to arrive at it: setting the hour from 4 to 6 starts no
// blend and leaves the reflection, fog and night flag as they were.
void DayNightManager::OnHoursChanged(int32_t value) {
    switch (value) {
    case 5:
        SetNight(false);
        StartSkyBlend(skyboxNight, skyboxSunRise, 30.0f);
        StartLightBlend(gradientNightToSunrise, sunLightGradientNightToSunrise, 30.0f);
        RenderSettings::customReflection = cubeMapSunset;
        RenderSettings::fogColor = kDayFog;
        break;
    case 7:
        SetNight(false);
        StartSkyBlend(skyboxSunRise, skyboxDay, 20.0f);
        StartLightBlend(gradientSunriseToDay, sunLightGradientSunriseToDay, 20.0f);
        RenderSettings::customReflection = cubeMapDay;
        RenderSettings::fogColor = kDayFog;
        break;
    case 19:
        SetNight(false);
        StartSkyBlend(skyboxDay, skyboxSunset, 10.0f);
        StartLightBlend(gradientDayToSunset, sunLightGradientDayToSunset, 10.0f);
        RenderSettings::customReflection = cubeMapSunset;
        RenderSettings::fogColor = kDayFog;
        break;
    case 20:
        SetNight(true);
        StartSkyBlend(skyboxSunset, skyboxNight, 30.0f);
        StartLightBlend(gradientSunsetToNight, sunLightGradientSunsetToNight, 40.0f);
        RenderSettings::customReflection = cubeMapNight;
        RenderSettings::fogColor = kNightFog;
        break;
    default:
        break;
    }
}

void DayNightManager::HourCheck(int32_t hour) {
    struct Phase {
        const std::shared_ptr<Texture2D>* sky;
        const Gradient* ambient;
        const Gradient* sun;
        const std::shared_ptr<Texture2D>* reflection;
        Color fog;
        bool night;
    };
    const bool inDay = hour >= 0 && hour <= 23;
    if (inDay) {
        // Each phase uses the gradients of the transition that leaves it, since those start at its
        // settled colour: hour 10 takes the first keys of the day-to-sunset pair.
        Phase p;
        if (hour <= 4 || hour >= 20)
            p = {&skyboxNight,
                 &gradientNightToSunrise,
                 &sunLightGradientNightToSunrise,
                 &cubeMapNight,
                 kNightFog,
                 true};
        else if (hour <= 6)
            p = {
                &skyboxSunRise, &gradientSunriseToDay, &sunLightGradientSunriseToDay, &cubeMapSunset, kDayFog,
                false};
        else if (hour <= 18)
            p = {&skyboxDay, &gradientDayToSunset, &sunLightGradientDayToSunset, &cubeMapDay, kDayFog, false};
        else
            p = {&skyboxSunset,
                 &gradientSunsetToNight,
                 &sunLightGradientSunsetToNight,
                 &cubeMapSunset,
                 kDayFog,
                 false};
        if (engine::Material* sky = Sky()) {
            sky->SetTexture("_Tex", *p.sky);
            sky->SetFloat("_Blend", 0.0f);
        }
        RenderSettings::ambientSkyColor = FirstKey(*p.ambient);
        SetSunColor(FirstKey(*p.sun));
        RenderSettings::customReflection = *p.reflection;
        RenderSettings::fogColor = p.fog;
        SetNight(p.night);
        // Counts the minutes since 05:00, which is minute 300: 12:30 gives (750 - 300) * 0.2 - 90
        // = 0 degrees, and 19:00 gives 840 * 0.2 - 90 = 78.
        rotationOfSunLight =
            p.night ? kSunDown : static_cast<float>(hour * 60 + minutes - 300) * kSunStep + kSunDown;
    }
    UpdateClockLabels();
}

// The textures are taken by value because the routine outlives the call that starts it; its own
// shared pointers keep them alive between frames.
engine::Routine DayNightManager::LerpSkybox(std::shared_ptr<Texture2D> a, std::shared_ptr<Texture2D> b,
                                            float time) {
    if (engine::Material* sky = Sky()) {
        sky->SetTexture("_Tex", a);
        sky->SetTexture("_Tex2", b);
        sky->SetFloat("_Blend", 0.0f);
    }
    float i = 0.0f;
    while (i < time) {
        // Looked up again after each wait, since the skybox can be replaced while the routine is
        // suspended. With a time of 30, fifteen seconds in gives a blend of 0.5.
        if (engine::Material* sky = Sky()) sky->SetFloat("_Blend", i / time);
        co_await engine::NextFrame{};
        i += engine::Time::deltaTime();
    }
    // Both textures are now the new one, so a later "_Blend" cannot show the old sky.
    if (engine::Material* sky = Sky()) sky->SetTexture("_Tex", b);
}

engine::Routine DayNightManager::LerpLight(const Gradient* ambientGradient, const Gradient* lightGradient,
                                           float time) {
    float i = 0.0f;
    // A time of zero or less skips the loop, so the divisions never meet a zero. The gradients are
    // read through pointers each frame and must outlive the routine.
    while (i < time) {
        SetSunColor(lightGradient->Evaluate(i / time));
        RenderSettings::ambientSkyColor = ambientGradient->Evaluate(i / time);
        co_await engine::NextFrame{};
        i += engine::Time::deltaTime();
    }
}

void DayNightManager::StartSkyBlend(const std::shared_ptr<Texture2D>& a, const std::shared_ptr<Texture2D>& b,
                                    float time) {
    // Matters when the clock runs fast: at 0.1 seconds a minute, 05:00 to 07:00 can take as little
    // as 12 seconds, and the 30-second sunrise blend is still under way.
    StopRoutine(skyBlend);
    skyBlend = LerpSkybox(a, b, time);
    StartRoutine(skyBlend);
}

void DayNightManager::StartLightBlend(const Gradient& ambient, const Gradient& light, float time) {
    StopRoutine(lightBlend);
    lightBlend = LerpLight(&ambient, &light, time);
    StartRoutine(lightBlend);
}

void DayNightManager::SetNight(bool night) {
    if (GameController* gc = GetComponent<GameController>()) gc->SetIsNight(night);
}

void DayNightManager::SetSunColor(Color c) {
    if (engine::Light* sun = sunLight.get()) sun->color = c;
}

void DayNightManager::UpdateClockLabels() {
    // Formatted on the stack: the labels keep their buffers, so a game minute allocates nothing.
    char text[24];
    // The buffer fits any two 32-bit values: at most 11 characters each, the colon and the closing
    // zero make 24.
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes));
    if (engine::TextGraphic* label = clock.get()) label->SetText(text);
    if (engine::TextGraphic* label = clock2.get()) label->SetText(text);
}
