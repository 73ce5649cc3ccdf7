#pragma once
// The far hitch cue: the nearest free hitch point that the driven vehicle could take next, as far off
// as a player would look for one (15 m), and the hitch of the vehicle or of its chain that would take
// it. It only points the way: the attach offer stays with the hitch searches (TractorController's and
// AttacherJoint's), within their own reach of a metre or so.
//
// Which hitch takes what, as the searches have it: while nothing hangs on a vehicle, a tractor takes a
// trailer's or trailed implement's drawbar ("trailer", "trailerLow") on its low hitch (its rear hitch
// when it has no low one) and a mounted implement ("implement") on its rear hitch, a combine harvester
// a header ("cutter") on its rear hitch, and other vehicles take nothing. Once something hangs on it,
// every object of its chain whose rear hitch holds nothing yet takes a point with that rear hitch's
// tag. A point is free while its object's implement is hitched to nothing.
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
} // namespace engine

class TractorController;

class HitchCue {
public:
    struct Settings {
        float range = 15.0f;                             // metres from the taking hitch
        uint32_t layerMask = engine::Physics::AllLayers; // the layers hitch points are on
        int capacity = 128; // colliders looked at around each hitch, the first in creation order
    };
    // A hitch point and the hitch that would take it.
    struct Target {
        engine::Handle<engine::Transform> from;
        engine::Handle<engine::GameObject> point;
        float distance = 0.0f; // metres between the two when found
    };

    HitchCue();
    explicit HitchCue(Settings settings);

    // The nearest free point within range that `vehicle` could take, or false when there is none.
    bool FindNearest(const TractorController& vehicle, Target& nearest);

    const Settings& settings() const { return settings_; }
    // Whether something could still be hitched by `point`: its object has an implement, hitched to
    // nothing. A target found a moment ago stops being one once its object is hitched.
    static bool IsFree(engine::GameObject* point);

private:
    enum class Takes { Drawbar, Mounted, Header, RearHitch };
    // Looks round `from` for free points of the kind `takes` names (for a rear hitch: tagged `rearTag`)
    // outside `own`, and keeps the nearest in `best`.
    void Consider(engine::Transform* from, Takes takes, std::string_view rearTag,
                  const engine::Transform* own, Target& best, bool& found);

    Settings settings_;
    std::vector<engine::Collider*> hits_; // the query buffer, sized once
};
