#pragma once
// The farmyard's straw stack in its south part, between the silos and the machine shed: a pile of big
// square bales against the yard's southern edge, and north of it a marked unloading area (white lines
// on the gravel, a trigger box under "StrawStack") in which a bale trailer's work button hands its
// bales to the stack (StrawStack).
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace farming {

// The middle of the unloading area on the ground, and its size across (x) and along (z).
inline constexpr engine::Vector3 kStrawStackAreaAt{-13.0f, 4.0f, -25.0f};
inline constexpr engine::Vector3 kStrawStackAreaSize{9.0f, 0.0f, 11.0f};

engine::GameObject* BuildStrawStack();

} // namespace farming
