#pragma once
// The crop falling from a spout into a trailer, shown only while it flows: a column stretched from the
// spout's mouth to where it lands (the object's first child, a mesh one unit long along +Z from the
// origin, which the object's Z scale stretches), and grains (a particle system on that child or the
// object, emitting along its up axis) that live just long enough to reach the load.
//
// On its own object, anywhere in the machine's hierarchy: it places itself in world space each time
// it pours.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

class GrainStream : public engine::Component {
public:
    // Pours from `from` to `to` (world points); shows the stream if it was hidden.
    void Pour(engine::Vector3 from, engine::Vector3 to);
    // Hides the stream.
    void Stop();
    bool pouring() const { return pouring_; }
    // Metres a second the grains leave the spout with.
    float grainSpeed = 2.0f;

private:
    bool pouring_ = false;
};
