#pragma once
// One node touched by a design variant and the visibility it gets while that design is selected.
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

struct ObjectChange {
    engine::Handle<engine::GameObject> node; // the part shown or hidden
    bool visibilityActive = false;           // shown while the design that lists it is selected
};
