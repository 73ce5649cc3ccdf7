#pragma once
// Scene objects, scenes and animations that components find by exact name.
#include <string_view>

namespace WellKnownNames {
// The on-screen display's root. It carries the GameController, Spawnmanager, DayNightManager and
// LoadingScreen; vehicles, implements and hitches find the scene controller through it.
inline constexpr std::string_view canvas = "Canvas";
// The sun's directional light; the clock turns its parent node.
inline constexpr std::string_view sunLight = "SunLight";
// The field terrain.
inline constexpr std::string_view baseTerrain = "BaseTerrain";
// The free-play farm scene: the only scene where time runs from the start; part of the crop data path.
inline constexpr std::string_view farmingScene = "Farming";
// An implement's support-leg animation, reversed on every attach and detach.
inline constexpr std::string_view moveSupportAnimation = "moveSupport";
// An implement's work-lowering animation: forward when work starts, backward when it stops.
inline constexpr std::string_view loweringAnimation = "lowering";
} // namespace WellKnownNames
