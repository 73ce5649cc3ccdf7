#pragma once
// The least an implement controller can be, for tests that only need something hitchable to be there
// (the gates look for its presence, the hitch cue and marker for whether it is hitched).
#include "game/vehicles/HitchedImplement.h"

namespace farmtest {

struct StandInImplement : HitchedImplement {
    bool CheckForHeight(bool, engine::Transform*) override { return true; }
    void MoveSupport() override {}
    void StartWork() override {}
    void StopWork() override {}
    int ChangeSeed() override { return 0; }
    void FillUnitChanged() override {}
    void IsAttachedChanged() override {}
    void IsAttachedJointChanged() override {}
    void Hitched(bool on) { isAttached = on; }
};

} // namespace farmtest
