#pragma once
// What an implement does to the field besides marking it: clearing crops under a plough, planting
// under a sower, cutting under a header, picking up straw under a baler. One such component at most
// sits on the implement's root beside its ImplementController; the work pass calls it at every step
// in which the implement works the ground: hitched, its ground ray on the terrain, the vehicle pulling
// it driven by the player. It runs before the paint, so it sees the ground as it was before this
// step, and it may hold the paint back (a sower out of seed marks nothing it did not sow).
#include "game/fields/WorkPass.h"
#include "platform/core/Component.h"

class ImplementController;

class WorkStepListener : public engine::Component {
public:
    // The step's work area and the implement doing it. False holds back this step's paint; kinds that
    // paint nothing (headers) are not asked to paint either way.
    virtual bool OnWorkStep(ImplementController& implement, const WorkArea& area) = 0;
};
