#pragma once
// A pallet of seed in the farmyard: every sower (an implement whose fill unit holds seed) that stands
// still beside it fills up at a steady rate, whatever seed kind it sows. The player is told when one is
// full. On the pallet's object.
#include "platform/core/Component.h"

class ImplementController;

class SeedPallet : public engine::Component {
public:
    float reach = 3.5f;         // template: metres from the pallet to the nearest part of a sower's body
    float standingSpeed = 0.5f; // template: m/s; a sower moving faster is driving past, not filling
    float secondsToFill = 4.0f; // template: an empty sower is full after this many seconds beside it

    void Update() override;

private:
    // One frame's filling of one implement, dt seconds of game time: whether it takes seed here (a seed
    // fill unit, not full, standing still); tells the player when this fills it up.
    bool Refill(ImplementController& implement, float dt) const;
};
