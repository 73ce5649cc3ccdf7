#pragma once
// The farmyard's straw stack: a marked unloading area beside the stack of bales. A bale trailer that
// stands in the area (its deck's middle inside it) when its work button is pressed hands its whole
// load to the stack, which counts the bales and the straw stored. The area is a trigger box on the
// "trigger" layer under the stack's object, so a trailer finds the stack it stands in by one query.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>

class BaleLoader;

class StrawStack : public engine::Component {
public:
    // template: the unloading area, a box in the stack object's frame (its height is generous: only
    // the ground plan counts for a trailer on uneven ground).
    engine::Vector3 areaCentre{0, 0, 0};
    engine::Vector3 areaHalfSize{4, 3, 6};
    double storedStraw = 0.0; // straw units taken in since the scene started
    int64_t balesStored = 0;

    // Whether a world point lies in the unloading area.
    bool Contains(engine::Vector3 world) const;
    // Takes every bale off the trailer's deck; returns how many.
    int TakeBales(BaleLoader& loader);
    // The stack whose unloading area holds the point, or null.
    static StrawStack* At(engine::Vector3 world);
};
