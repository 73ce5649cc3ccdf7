#pragma once
// The steering and drive layout of a driven vehicle. The values look like flags but a vehicle has exactly
// one of them and code only tests them for equality; they are never combined.
#include <cstdint>
#include <type_traits>

enum class SteeringType : int32_t {
    Tricycle = 0,
    Articulated = 1,
    TwoWheelDrive = 2,
    FourWheelDrive = 4,
    Crawler = 8,
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(std::is_same_v<std::underlying_type_t<SteeringType>, int32_t>);
