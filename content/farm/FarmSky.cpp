#include "content/farm/FarmSky.h"

#include "content/common/LowPolyMeshes.h"
#include "content/common/SkyTextures.h"

#include "game/farm/DayNightManager.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace farming {

namespace {

// The arc's tilt from the zenith (shadows never vanish at noon) and its heading: the noon sun stands
// behind a player looking from the spawn point at the tractors, lighting the sides they see.
constexpr float kArcTilt = -35.0f;
constexpr float kArcHeading = 40.0f;

Quaternion ArcRotation() {
    return Quaternion::Euler(kArcTilt, kArcHeading, 0);
}
// Where the sun stands at the start and the end of its day: the pivot's +x and -x, seen in the world.
Vector3 SunriseDirection() {
    return ArcRotation() * Vector3{1, 0.08f, 0};
}
Vector3 SunsetDirection() {
    return ArcRotation() * Vector3{-1, 0.08f, 0};
}
Vector3 NoonDirection() {
    return ArcRotation() * Vector3{0, 1, 0};
}

// Phase colours: each gradient of the cycle runs from one phase's colour to the next one's.
struct Phase {
    Color ambient;
    Color sun;
};
const Phase kNight{{0.1f, 0.11f, 0.19f, 1}, {0.16f, 0.19f, 0.32f, 1}};
const Phase kSunrise{{0.42f, 0.37f, 0.38f, 1}, {1.0f, 0.64f, 0.4f, 1}};
const Phase kDay{{0.45f, 0.48f, 0.56f, 1}, {1.0f, 0.95f, 0.86f, 1}};
const Phase kSunset{{0.43f, 0.33f, 0.32f, 1}, {1.0f, 0.52f, 0.28f, 1}};

Gradient Between(Color from, Color to) {
    Gradient g;
    g.SetKeys({{from, 0.0f}, {to, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return g;
}

SkyLook NightSky() {
    SkyLook s;
    s.name = "SkyNight";
    s.zenith = {0.01f, 0.015f, 0.05f, 1};
    s.horizon = {0.06f, 0.08f, 0.15f, 1};
    s.ground = {0.02f, 0.02f, 0.03f, 1};
    // Finer than the others, so a star is a point rather than a smudge.
    s.width = 1024;
    s.height = 512;
    s.stars = 2400;
    return s;
}

SkyLook SunriseSky() {
    SkyLook s;
    s.name = "SkySunrise";
    s.zenith = {0.2f, 0.3f, 0.52f, 1};
    s.horizon = {0.93f, 0.66f, 0.48f, 1};
    s.ground = {0.3f, 0.25f, 0.24f, 1};
    s.glowDirection = SunriseDirection();
    s.glowColor = {1.0f, 0.78f, 0.45f, 1};
    s.glowRadius = 45.0f;
    return s;
}

SkyLook DaySky() {
    SkyLook s;
    s.name = "SkyDay";
    s.zenith = {0.24f, 0.47f, 0.86f, 1};
    s.horizon = {0.74f, 0.84f, 0.94f, 1};
    s.ground = {0.42f, 0.44f, 0.46f, 1};
    s.glowDirection = NoonDirection();
    s.glowColor = {0.85f, 0.9f, 1.0f, 1};
    s.glowRadius = 40.0f;
    return s;
}

SkyLook SunsetSky() {
    SkyLook s;
    s.name = "SkySunset";
    s.zenith = {0.16f, 0.17f, 0.4f, 1};
    s.horizon = {0.97f, 0.52f, 0.27f, 1};
    s.ground = {0.28f, 0.2f, 0.2f, 1};
    s.glowDirection = SunsetDirection();
    s.glowColor = {1.0f, 0.6f, 0.25f, 1};
    s.glowRadius = 50.0f;
    return s;
}

// Reflections are blurry and small: the same looks, coarser, glow kept.
SkyLook Reflection(SkyLook s, const char* name) {
    s.name = name;
    s.width = 64;
    s.height = 32;
    s.stars = 0;
    return s;
}

} // namespace

void BuildFarmSky() {
    auto sky = Material::Create("Skybox/Blended");
    // The pictures carry the sky's colours; the shader's own gradient would tint them twice.
    sky->SetFloat("_GradientSky", 0.0f);
    sky->SetFloat("_Blend", 0.0f);
    RenderSettings::skybox = sky;
    RenderSettings::ambientSkyColor = kDay.ambient;
    RenderSettings::fog = true;
    RenderSettings::fogColor = DayNightManager::kDayFog;
    RenderSettings::fogStartDistance = 120.0f;
    RenderSettings::fogEndDistance = 600.0f;

    GameObject* path = GameObject::Create("SunPath");
    path->SetRotation(ArcRotation());
    GameObject* pivot = AddNode(path, "SunPivot", {0, 0, 0});
    // Straight down the pivot's -y: the pivot's turn about z sweeps it from one horizon to the other.
    GameObject* sunObject = AddNode(pivot, WellKnownNames::sunLight, {0, 0, 0}, {90, 0, 0});
    Light* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = kDay.sun;
    sun->intensity = 1.15f;
    sun->shadows = LightShadows::Hard;
    RenderSettings::sun = sun;
}

void SetUpFarmDayNight(DayNightManager& d) {
    d.currentHour = kFarmStartHour;
    d.currentMinute = kFarmStartMinute;
    d.skyboxNight = MakeSkyTexture(NightSky());
    d.skyboxSunRise = MakeSkyTexture(SunriseSky());
    d.skyboxDay = MakeSkyTexture(DaySky());
    d.skyboxSunset = MakeSkyTexture(SunsetSky());
    d.cubeMapDay = MakeSkyTexture(Reflection(DaySky(), "ReflectionDay"));
    d.cubeMapSunset = MakeSkyTexture(Reflection(SunsetSky(), "ReflectionSunset"));
    d.cubeMapNight = MakeSkyTexture(Reflection(NightSky(), "ReflectionNight"));

    d.gradientNightToSunrise = Between(kNight.ambient, kSunrise.ambient);
    d.gradientSunriseToDay = Between(kSunrise.ambient, kDay.ambient);
    d.gradientDayToSunset = Between(kDay.ambient, kSunset.ambient);
    d.gradientSunsetToNight = Between(kSunset.ambient, kNight.ambient);
    d.sunLightGradientNightToSunrise = Between(kNight.sun, kSunrise.sun);
    d.sunLightGradientSunriseToDay = Between(kSunrise.sun, kDay.sun);
    d.sunLightGradientDayToSunset = Between(kDay.sun, kSunset.sun);
    d.sunLightGradientSunsetToNight = Between(kSunset.sun, kNight.sun);
}

} // namespace farming
