#pragma once
// Putting a vehicle that lies on its side or on its roof (after a crash, on a slope) back on its
// wheels. The player asks for it with a button that shows only while the driven vehicle is tipped
// over (ResetVehicleControl below) or with its key; the vehicle comes back upright beside where it
// lay, facing the way it pointed, standing still, and what it had hitched comes along.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/GameObject.h"

#include <functional>

namespace engine {
class Transform;
}
class TractorController;

struct UprightReset {
    // Degrees between the vehicle's up and the world's from which it counts as tipped over: well past
    // any lean on a slope it could still drive off.
    static constexpr float tippedAngle = 60.0f;
    // How far to the side it is set down when it lay on its side (metres), so that it stands beside the
    // spot and clear of its own wreck's footprint; and how high above the ground (metres) it is let go.
    static constexpr float sideStep = 2.5f;
    static constexpr float dropHeight = 0.3f;

    static bool IsTipped(const engine::Transform& vehicle);
    // Sets `vehicle` upright beside where it lies; its hitched objects keep their place beside it,
    // each set upright on its own heading. Does nothing to a vehicle that is not tipped over.
    static bool PutUpright(TractorController& vehicle);
};

// Shows `button` only while the vehicle `driven` returns (the one the player sits in, or none) is
// tipped over. It sits on an object that stays active while driving (the driving panel), since the
// button it hides gets no frame calls of its own.
class ResetVehicleControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> button;
    std::function<TractorController*()> driven;

    void LateUpdate() override;
};
