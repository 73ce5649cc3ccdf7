#pragma once
// Bales on the farm's machines: the size of a big square bale, and the bale trailer's deck that loads
// them (its BaleLoader with the places a loaded bale shows in).
#include "platform/math/Vector3.h"

namespace farming {

struct ImplementBuild;

// A big square bale: across (x), high (y), long (z), metres. Its root sits on the ground under its
// middle.
inline constexpr engine::Vector3 kBaleSize{1.2f, 0.9f, 2.4f};
// The straw one bale holds: a baler's chamber is full at this much. A combine's swath line carries
// about ten units a metre (half a unit of straw for each plant of a 5 m header's two rows a metre), so
// a bale drops every five metres or so along it.
inline constexpr float kStrawPerBale = 50.0f;

// The loader on a flat deck (its top at `deckTopY`, from `deckRear` forward `deckLength` metres,
// `halfWidth` either side): places for two bales across, two along and two high, filled bottom layer
// first; it reaches bales on the ground under the deck and up to 1.8 m beside it. The work button
// becomes the loader's.
void AddBaleDeck(ImplementBuild& b, float deckTopY, float deckRear, float deckLength, float halfWidth);

} // namespace farming
