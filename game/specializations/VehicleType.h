#pragma once
// What a driven vehicle, an implement or a trailer is. The values are stored in scenes and compared
// across components, so they are fixed: never renumber them.
#include <cstdint>
#include <type_traits>

enum class VehicleType : int32_t {
    Tractor = 0,          // driven vehicle
    CombineHarvester = 1, // driven vehicle with a grain tank and a header hitch
    Cultivator = 2,       // implement
    Plow = 3,             // implement
    Seeder = 4,           // implement; its seed kind can be changed
    Planter = 5,          // implement; always sows maize
    Cutter = 6,           // combine header
    MaizeCutter = 7,      // combine header for maize
    Trailer = 8,          // carries a load and shows the fill bar
    BaleTrailer = 9,      // trailer
    ForageHarvester = 10, // driven vehicle
    Baler = 11,           // trailed implement: picks up swaths and presses them into bales
};
// Saved and indexed as 32-bit integers: the width is part of the format.
static_assert(std::is_same_v<std::underlying_type_t<VehicleType>, int32_t>);
