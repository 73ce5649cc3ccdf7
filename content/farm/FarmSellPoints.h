#pragma once
// The farmyard's two crop buyers beside the straw stack (FarmStrawStack): the grain silo's tipping bay
// in front of the two silos south of the barn (wheat, barley, maize), and the silage bunker north of the
// barn, three concrete walls open to the east (silage, sugar beet). Each is a marked area on the gravel
// with a trigger box and a SellPoint, which a tipping trailer standing in it sells its load to.
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace farming {

// The middle of each area on the ground, and its size across (x) and along (z).
inline constexpr engine::Vector3 kGrainSiloAreaAt{-29.5f, 4.0f, -8.5f};
inline constexpr engine::Vector3 kGrainSiloAreaSize{8.0f, 0.0f, 8.0f};
inline constexpr engine::Vector3 kSilageBunkerAreaAt{-31.0f, 4.0f, 28.0f};
inline constexpr engine::Vector3 kSilageBunkerAreaSize{9.0f, 0.0f, 8.0f};

engine::GameObject* BuildGrainSilo();
engine::GameObject* BuildSilageBunker();

} // namespace farming
