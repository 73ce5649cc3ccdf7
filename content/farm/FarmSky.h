#pragma once
// The farm's sky and sun, and what the day-night cycle blends between: four sky pictures (night with
// stars, sunrise, day, sunset), three reflection pictures, the ambient and sun colour gradients, and the
// time the farm starts at when no clock is stored.
//
// The sun hangs "SunPath" (the tilt and heading of its daily arc) -> "SunPivot" (turned by the clock
// about its local z axis, -90 at night, 0 near noon, +90 at dusk) -> "SunLight" (the directional light).
// At -90 the sun stands on the horizon in the pivot's +x direction, at +90 in its -x direction.
class DayNightManager;

namespace farming {

// The sky material, fog and the sun's nodes; before the Canvas, so the clock finds "SunLight".
void BuildFarmSky();

// Fills the clock's scene references: textures, gradients and the start time.
void SetUpFarmDayNight(DayNightManager& dayNight);

inline constexpr int kFarmStartHour = 6; // the farm opens at dawn
inline constexpr int kFarmStartMinute = 30;

} // namespace farming
