// The game clock on the farm's Canvas: minutes, hours and days at the time multiplier, the HH:MM labels,
// the sun's turn, the lighting of each phase and its blends, the night reaching the driven vehicle's
// lamps, and the clock kept in the preference store.
#include "tests/game/farm/FarmFixture.h"

#include "game/farm/DayNightManager.h"
#include "game/specializations/DayTime.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using engine::Color;
using engine::RenderSettings;

std::shared_ptr<engine::Texture2D> Named(const char* name) {
    auto t = std::make_shared<engine::Texture2D>(1, 1);
    t->name = name;
    return t;
}

// Every gradient runs from (id, 0, 0) to (id, 1, 0): red tells which gradient a colour came from,
// green how far along it.
engine::Gradient Tagged(float id) {
    engine::Gradient g;
    g.SetKeys({{Color(id, 0, 0, 1), 0.0f}, {Color(id, 1, 0, 1), 1.0f}}, {{1, 0}, {1, 1}});
    return g;
}

class DayNight : public farmtest::FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        UseFreshPreferences("farm-daynight-" + std::to_string(::getpid()));
        RenderSettings::Reset();
        RenderSettings::skybox = std::make_shared<engine::Material>();
        DayTime::SetDayTime(0, 0, 0);
    }
    void TearDown() override {
        RenderSettings::Reset();
        FarmFixture::TearDown();
    }

    void AddToScene(engine::GameObject* root) override {
        using namespace engine;
        GameObject* pivot = GameObject::Create("SunPivot");
        GameObject* sunObject = GameObject::Create("SunLight");
        sunObject->SetParent(pivot, false);
        sun = sunObject->AddComponent<Light>();
        dn = root->AddComponent<DayNightManager>();
        dn->clock.Reset(UIFactory::CreateText(root, "clock", "", {0, 1}, {100, -200}, {200, 60}));
        dn->clock2.Reset(UIFactory::CreateText(root, "clock2", "", {0, 1}, {100, -300}, {200, 60}));
        dn->currentHour = startHour;
        dn->currentMinute = startMinute;
        dn->skyboxNight = Named("night");
        dn->skyboxSunRise = Named("sunrise");
        dn->skyboxDay = Named("day");
        dn->skyboxSunset = Named("sunset");
        dn->cubeMapDay = Named("cubeDay");
        dn->cubeMapSunset = Named("cubeSunset");
        dn->cubeMapNight = Named("cubeNight");
        dn->gradientNightToSunrise = Tagged(0.1f);
        dn->gradientSunriseToDay = Tagged(0.2f);
        dn->gradientDayToSunset = Tagged(0.3f);
        dn->gradientSunsetToNight = Tagged(0.4f);
        dn->sunLightGradientNightToSunrise = Tagged(0.5f);
        dn->sunLightGradientSunriseToDay = Tagged(0.6f);
        dn->sunLightGradientDayToSunset = Tagged(0.7f);
        dn->sunLightGradientSunsetToNight = Tagged(0.8f);
    }

    // The farm with one tractor, started at hh:mm (the scene's start unless a clock is stored); the
    // first frame runs the clock's start.
    void StartAt(int hour, int minute) {
        startHour = hour;
        startMinute = minute;
        Build({TractorSpec{}});
        Frame();
    }

    std::string SkyTex(const char* property) const {
        engine::Texture2D* t = RenderSettings::skybox->GetTexture(property);
        return t ? t->name : "none";
    }
    float Blend() const { return RenderSettings::skybox->GetFloat("_Blend"); }
    std::string Reflection() const {
        return RenderSettings::customReflection ? RenderSettings::customReflection->name : "none";
    }
    float PivotZ() const {
        float z = sun->transform()->parent()->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // One game minute at a time: a multiplier below the frame time moves exactly one a frame.
    void TickMinutes(int n) {
        dn->SetTimeMultiplier(0.001f);
        Frame(n);
    }

    int startHour = 12, startMinute = 0;
    DayNightManager* dn = nullptr;
    engine::Light* sun = nullptr;
};

TEST_F(DayNight, StartShowsTheSceneTimeOnBothLabelsAndInDayTime) {
    StartAt(7, 5);
    EXPECT_EQ(dn->Hours(), 7);
    EXPECT_EQ(dn->Minutes(), 5);
    EXPECT_EQ(dn->Days(), 0);
    EXPECT_EQ(dn->clock->text(), "07:05");
    EXPECT_EQ(dn->clock2->text(), "07:05");
    EXPECT_EQ(DayTime::GetDayTime(), (DayTime::Triple{0, 7, 5}));
    EXPECT_FLOAT_EQ(dn->TimeMultiplier(), 12.0f);
}

TEST_F(DayNight, AMinutePassesAfterTheMultipliersSecondsAndTheRestIsDropped) {
    StartAt(12, 0);
    dn->SetTimeMultiplier(0.25f); // 15 frames of 1/60 s, give or take rounding
    int frames = 1;               // the start frame already counted
    while (dn->Minutes() == 0 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(dn->TempSecond(), 0.0f);
    EXPECT_EQ(dn->clock->text(), "12:01");
    EXPECT_EQ(DayTime::GetDayTime(), (DayTime::Triple{0, 12, 1}));
}

TEST_F(DayNight, AtMostOneGameMinuteAFrame) {
    StartAt(12, 0);
    TickMinutes(10);
    EXPECT_EQ(dn->Minutes(), 10);
    EXPECT_EQ(dn->Hours(), 12);
}

// One tick from each start: the carry into the hour and the day, and the sun's step by the hour now current.
TEST_F(DayNight, OneTickCarriesAndTurnsTheSun) {
    struct Case {
        int hour, minute;
        int toHour, toMinute, toDays;
        const char* label;
        float sun; // degrees after the tick
    } cases[] = {
        {12, 0, 12, 1, 0, "12:01", -5.8f},  // (720 - 300) x 0.2 - 90, one step on
        {4, 59, 5, 0, 0, "05:00", -89.8f},  // night -90, then the first step of the day
        {19, 59, 20, 0, 0, "20:00", 89.8f}, // hour 20 holds where 19:59 left it
        {20, 59, 21, 0, 0, "21:00", -90.0f}, {23, 59, 0, 0, 1, "00:00", -90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Reset();
        StartAt(c.hour, c.minute);
        TickMinutes(1);
        EXPECT_EQ(dn->Hours(), c.toHour);
        EXPECT_EQ(dn->Minutes(), c.toMinute);
        EXPECT_EQ(dn->Days(), c.toDays);
        EXPECT_EQ(dn->clock->text(), c.label);
        EXPECT_NEAR(dn->RotationOfSunLight(), c.sun, 1e-3f);
        EXPECT_NEAR(PivotZ(), c.sun, 1e-2f);
        EXPECT_EQ(DayTime::GetDayTime(), (DayTime::Triple{c.toDays, c.toHour, c.toMinute}));
    }
}

TEST_F(DayNight, TheSunHoldsThroughHourTwentyAndDropsAtTwentyOne) {
    StartAt(19, 59);
    TickMinutes(1);
    const float atEight = dn->RotationOfSunLight();
    TickMinutes(59);
    EXPECT_EQ(dn->clock->text(), "20:59");
    EXPECT_FLOAT_EQ(dn->RotationOfSunLight(), atEight);
    TickMinutes(1);
    EXPECT_FLOAT_EQ(dn->RotationOfSunLight(), -90.0f);
}

TEST_F(DayNight, MidnightTurnsTheDayWithoutLeavingTheNight) {
    StartAt(23, 59);
    TickMinutes(1);
    EXPECT_TRUE(gc->isNight);
    EXPECT_EQ(SkyTex("_Tex"), "night");
    EXPECT_FALSE(dn->SkyBlendRunning()) << "no hour change runs for hour 0";
    EXPECT_EQ(Reflection(), "cubeNight");
}

TEST_F(DayNight, SixtyOrMoreMinutesAddExactlyOneHour) {
    StartAt(10, 30);
    for (int value : {60, 61, 75, 200}) {
        SCOPED_TRACE(value);
        const int hour = dn->Hours();
        dn->SetMinutes(value);
        EXPECT_EQ(dn->Hours(), hour + 1);
        EXPECT_EQ(dn->Minutes(), 0);
    }
    EXPECT_EQ(dn->clock->text(), "14:00");
}

TEST_F(DayNight, NothingAdvancesWhilePaused) {
    StartAt(20, 0); // the night blends are running
    Frame(30);
    const float blend = Blend();
    const Color ambient = RenderSettings::ambientSkyColor;
    gc->PauseButton();
    dn->SetTimeMultiplier(12.0f);
    Frame(200);
    // Lowering the multiplier below what has built up must not let a minute slip by either.
    dn->SetTimeMultiplier(0.001f);
    Frame(10);
    EXPECT_EQ(dn->Minutes(), 0);
    EXPECT_FLOAT_EQ(Blend(), blend);
    EXPECT_EQ(RenderSettings::ambientSkyColor, ambient);
    gc->BackButton();
    Frame();
    EXPECT_EQ(dn->Minutes(), 1);
    EXPECT_GT(Blend(), blend);
}

// The settled lighting of each phase at start: sky, the first keys of the next transition's gradients,
// reflection, fog, night and the sun's angle.
TEST_F(DayNight, StartInsideAPhaseSettlesItsLighting) {
    struct Case {
        int hour, minute;
        const char* sky;
        float ambientId, sunId;
        const char* reflection;
        bool night;
        float sunAngle;
    } cases[] = {
        {0, 0, "night", 0.1f, 0.5f, "cubeNight", true, -90},
        {4, 30, "night", 0.1f, 0.5f, "cubeNight", true, -90},
        {6, 0, "sunrise", 0.2f, 0.6f, "cubeSunset", false, -78},
        {12, 30, "day", 0.3f, 0.7f, "cubeDay", false, 0},
        {18, 59, "day", 0.3f, 0.7f, "cubeDay", false, 89.8f - 12},
        {19, 30, "sunset", 0.4f, 0.8f, "cubeSunset", false, 84},
        {21, 0, "night", 0.1f, 0.5f, "cubeNight", true, -90},
        {23, 59, "night", 0.1f, 0.5f, "cubeNight", true, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        Reset();
        RenderSettings::skybox->SetFloat("_Blend", 0.7f);
        StartAt(c.hour, c.minute);
        EXPECT_EQ(SkyTex("_Tex"), c.sky);
        EXPECT_EQ(Blend(), 0.0f);
        EXPECT_EQ(RenderSettings::ambientSkyColor, Color(c.ambientId, 0, 0, 1));
        EXPECT_EQ(sun->color, Color(c.sunId, 0, 0, 1));
        EXPECT_EQ(Reflection(), c.reflection);
        EXPECT_EQ(RenderSettings::fogColor,
                  c.night ? Color(0.1f, 0.1f, 0.1f, 1) : Color(0.54f, 0.54f, 0.54f, 1));
        EXPECT_EQ(gc->isNight, c.night);
        EXPECT_NEAR(dn->RotationOfSunLight(), c.sunAngle, 1e-3f);
        // A start in a transition hour also runs that hour's blends.
        EXPECT_EQ(dn->SkyBlendRunning(), c.hour == 19);
        EXPECT_EQ(dn->LightBlendRunning(), c.hour == 19);
    }
}

// Each transition: night, the sky and light blends over their own seconds, reflection and fog.
TEST_F(DayNight, TransitionHoursBlendSkyAndLightOverTheirSeconds) {
    struct Case {
        int hour;
        bool night;
        const char *from, *to;
        float skySeconds;
        float ambientId, sunId, lightSeconds;
        const char* reflection;
        float fog;
    } cases[] = {
        {5, false, "night", "sunrise", 30, 0.1f, 0.5f, 30, "cubeSunset", 0.54f},
        {7, false, "sunrise", "day", 20, 0.2f, 0.6f, 20, "cubeDay", 0.54f},
        {19, false, "day", "sunset", 10, 0.3f, 0.7f, 10, "cubeSunset", 0.54f},
        {20, true, "sunset", "night", 30, 0.4f, 0.8f, 40, "cubeNight", 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        Reset();
        StartAt(c.hour - 1, 59);
        gc->SetIsNight(!c.night);
        dn->SetTimeMultiplier(1000.0f); // the clock stays in the hour while the blends run
        dn->SetHours(c.hour);
        EXPECT_EQ(gc->isNight, c.night);
        EXPECT_EQ(SkyTex("_Tex"), c.from);
        EXPECT_EQ(SkyTex("_Tex2"), c.to);
        EXPECT_EQ(Blend(), 0.0f);
        EXPECT_EQ(RenderSettings::ambientSkyColor, Color(c.ambientId, 0, 0, 1));
        EXPECT_EQ(sun->color, Color(c.sunId, 0, 0, 1));
        EXPECT_EQ(Reflection(), c.reflection);
        EXPECT_EQ(RenderSettings::fogColor, Color(c.fog, c.fog, c.fog, 1));

        // Halfway through the sky's blend, in scaled seconds.
        Frame(static_cast<int>(c.skySeconds * 30));
        EXPECT_NEAR(Blend(), 0.5f, 0.02f);
        EXPECT_NEAR(RenderSettings::ambientSkyColor.g, c.skySeconds * 0.5f / c.lightSeconds, 0.02f);
        EXPECT_NEAR(sun->color.g, c.skySeconds * 0.5f / c.lightSeconds, 0.02f);
        EXPECT_FLOAT_EQ(sun->color.r, c.sunId);

        Frame(static_cast<int>(c.lightSeconds * 60) + 2);
        EXPECT_FALSE(dn->SkyBlendRunning());
        EXPECT_FALSE(dn->LightBlendRunning());
        EXPECT_EQ(SkyTex("_Tex"), c.to) << "both textures end as the new sky";
        EXPECT_EQ(SkyTex("_Tex2"), c.to);
        EXPECT_GT(Blend(), 0.95f);
        // The light blend stops short of its last key: its last step is just before the end.
        EXPECT_GT(sun->color.g, 0.95f);
        EXPECT_LT(sun->color.g, 1.0f);
    }
}

TEST_F(DayNight, OtherHoursChangeNothing) {
    StartAt(12, 0);
    const Color ambient = RenderSettings::ambientSkyColor;
    for (int hour : {0, 6, 8, 13, 18, 21, 24}) {
        SCOPED_TRACE(hour);
        dn->SetHours(hour);
        EXPECT_FALSE(dn->SkyBlendRunning());
        EXPECT_EQ(SkyTex("_Tex"), "day");
        EXPECT_EQ(RenderSettings::ambientSkyColor, ambient);
        EXPECT_FALSE(gc->isNight);
    }
}

// A transition coming before the last blend ended replaces it instead of fighting it frame by frame.
TEST_F(DayNight, ANewBlendReplacesOneStillRunning) {
    StartAt(18, 59);
    dn->SetTimeMultiplier(1000.0f);
    dn->SetHours(19);
    Frame(60);
    dn->SetHours(20);
    Frame(60 * 12); // the 10 s sunset blend would have ended and set "_Tex" to the sunset sky by now
    EXPECT_EQ(SkyTex("_Tex"), "sunset");
    EXPECT_EQ(SkyTex("_Tex2"), "night");
    EXPECT_NEAR(Blend(), 12.0f / 30.0f, 0.02f);
}

// A stored hour of 5 starts the night-to-sunrise blends, and the sunrise state lands right after: the
// sky shows sunrise throughout, while the colours run along the night-to-sunrise gradients.
TEST_F(DayNight, AStoredFiveOClockStartsTheSunriseBlendsUnderTheSunriseSky) {
    engine::PreferenceStore::SetInt("Hours", 5);
    engine::PreferenceStore::SetInt("Minutes", 0);
    StartAt(12, 0);
    EXPECT_EQ(dn->Hours(), 5);
    EXPECT_FLOAT_EQ(dn->RotationOfSunLight(), -90.0f);
    EXPECT_TRUE(dn->SkyBlendRunning());
    EXPECT_TRUE(dn->LightBlendRunning());
    EXPECT_EQ(SkyTex("_Tex"), "sunrise");
    EXPECT_EQ(SkyTex("_Tex2"), "sunrise");
    dn->SetTimeMultiplier(1000.0f);
    Frame(60 * 15);
    EXPECT_EQ(SkyTex("_Tex"), "sunrise");
    EXPECT_NEAR(RenderSettings::ambientSkyColor.g, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor.r, 0.1f);
    EXPECT_FLOAT_EQ(sun->color.r, 0.5f);
}

TEST_F(DayNight, TheClockIsRestoredFromTheStoreAndSavedBack) {
    engine::PreferenceStore::SetInt("Days", 3);
    engine::PreferenceStore::SetInt("Hours", 21);
    engine::PreferenceStore::SetInt("Minutes", 42);
    StartAt(12, 0);
    EXPECT_EQ(dn->Days(), 3);
    EXPECT_EQ(dn->clock->text(), "21:42");
    EXPECT_EQ(DayTime::GetDayTime(), (DayTime::Triple{3, 21, 42}));
    EXPECT_TRUE(gc->isNight);

    TickMinutes(20);
    dn->SaveTime();
    EXPECT_EQ(engine::PreferenceStore::GetInt("Days", -1), 3);
    EXPECT_EQ(engine::PreferenceStore::GetInt("Hours", -1), 22);
    EXPECT_EQ(engine::PreferenceStore::GetInt("Minutes", -1), 2);
}

// A save replaces the store's file once: with three replaces, a crash between them left the minute of
// one save beside the hour and day of another.
TEST_F(DayNight, ASaveWritesTheClockInOneReplace) {
    engine::PreferenceStore::SetInt("Days", 3);
    engine::PreferenceStore::SetInt("Hours", 23);
    engine::PreferenceStore::SetInt("Minutes", 59);
    StartAt(12, 0);
    TickMinutes(4); // day 4 00:03: all three values change

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, preferencesDir.c_str(), IN_MOVED_TO), 0);
    ASSERT_TRUE(dn->SaveTime());
    int replaces = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && std::string(event->name) == "prefs.txt") ++replaces;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(replaces, 1);
    EXPECT_EQ(engine::PreferenceStore::GetInt("Days", -1), 4);
    EXPECT_EQ(engine::PreferenceStore::GetInt("Hours", -1), 0);
    EXPECT_EQ(engine::PreferenceStore::GetInt("Minutes", -1), 3);
}

// Absent keys give the scene's start and day 0; values the clock could never have written do too, one
// key at a time, so a damaged file does not show "31:75" and skip the day's transitions.
TEST_F(DayNight, MissingOrImpossibleStoredValuesGiveTheDefaults) {
    struct Case {
        const char* name;
        int minutes, hours, days; // -1000: not stored
        int toMinutes, toHours, toDays;
    } cases[] = {
        {"nothing stored", -1000, -1000, -1000, 15, 9, 0},
        {"only the hour", -1000, 14, -1000, 15, 14, 0},
        {"minutes past 59", 75, 14, 2, 15, 14, 2},
        {"negative minutes", -1, 14, 2, 15, 14, 2},
        {"hour past 23", 30, 24, 2, 30, 9, 2},
        {"negative hour", 30, -3, 2, 30, 9, 2},
        {"negative days", 30, 14, -5, 30, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        engine::PreferenceStore::DeleteAll();
        if (c.minutes != -1000) engine::PreferenceStore::SetInt("Minutes", c.minutes);
        if (c.hours != -1000) engine::PreferenceStore::SetInt("Hours", c.hours);
        if (c.days != -1000) engine::PreferenceStore::SetInt("Days", c.days);
        StartAt(9, 15);
        EXPECT_EQ(dn->Minutes(), c.toMinutes);
        EXPECT_EQ(dn->Hours(), c.toHours);
        EXPECT_EQ(dn->Days(), c.toDays);
    }
}

// A clock that keeps a time of its own (a mission's): whatever the farm stored, it opens at the scene's
// time on day 0 with that hour's lighting, and saving it leaves the farm's stored clock as it was.
TEST_F(DayNight, AClockOfItsOwnNeitherReadsNorWritesTheStoredClock) {
    engine::PreferenceStore::SetInt("Days", 4);
    engine::PreferenceStore::SetInt("Hours", 22);
    engine::PreferenceStore::SetInt("Minutes", 10);
    startHour = 9;
    startMinute = 30;
    Build({TractorSpec{}});
    dn->usesStoredClock = false;
    Frame();
    EXPECT_EQ(dn->clock->text(), "09:30");
    EXPECT_EQ(dn->Days(), 0);
    EXPECT_EQ(DayTime::GetDayTime(), (DayTime::Triple{0, 9, 30}));
    EXPECT_FALSE(gc->isNight);
    EXPECT_EQ(SkyTex("_Tex"), "day");

    TickMinutes(45);
    EXPECT_TRUE(dn->SaveTime()) << "nothing of it is meant to be kept: not a failed save";
    EXPECT_EQ(engine::PreferenceStore::GetInt("Days", -1), 4);
    EXPECT_EQ(engine::PreferenceStore::GetInt("Hours", -1), 22);
    EXPECT_EQ(engine::PreferenceStore::GetInt("Minutes", -1), 10);
}

// Night reaches the lamps of the vehicle being driven; a vehicle entered later reads it itself.
TEST_F(DayNight, NightSwitchesTheDrivenVehiclesLamps) {
    StartAt(19, 59);
    engine::GameObject* lamp = engine::GameObject::Create("HeadLamp");
    lamp->SetParent(tractors[0]->gameObject(), false);
    tractors[0]->lights.emplace_back(lamp);
    dn->SetTimeMultiplier(1000.0f);

    DriveVehicle(0);
    EXPECT_FALSE(lamp->activeSelf());
    dn->SetHours(20);
    EXPECT_TRUE(lamp->activeSelf());
    gc->ExitTractor();
    EXPECT_FALSE(lamp->activeSelf());
    DriveVehicle(0);
    EXPECT_TRUE(lamp->activeSelf()) << "entered at night, the lamps come on";
    dn->SetHours(5);
    EXPECT_FALSE(lamp->activeSelf());
}

} // namespace
