#pragma once
// A helper for the player, beside the attach button: while the driven vehicle has a hitch on offer
// (its own or a rear hitch's in its chain), an arrow shows which way the offered hitch point lies from
// the hitch that would take it, in the vehicle's own frame (straight up = ahead of the vehicle), and a
// label how far it is ("0.8 m"). It only reads the offer; hitching stays the attach button's.
//
// Scene content rather than game code: no rule of the game needs it, and it is wired like the rest of
// the HUD, next to the button it explains.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

#include <string>

namespace engine {
class TextLabel;
class Transform;
} // namespace engine

class GameController;

namespace farming {

class HitchMarker : public engine::Component {
public:
    engine::Handle<GameController> gameController;
    engine::Handle<engine::GameObject> marker; // shown only while something is offered
    engine::Handle<engine::Transform> arrow;   // turned about the screen's normal
    engine::Handle<engine::TextLabel> distanceText;

    void LateUpdate() override;

    // The hitch that makes the current offer and the point it offers, or false with nothing offered.
    struct Offer {
        engine::Vector3 from; // the taking hitch, world
        engine::Vector3 to;   // the offered hitch point, world
    };
    bool CurrentOffer(Offer& offer) const;
    // Bearing of `to` from `from` in the frame of `vehicle`, degrees, 0 ahead, positive to the right.
    static float Bearing(const engine::Transform& vehicle, engine::Vector3 from, engine::Vector3 to);
    // "0.8 m": one decimal.
    static std::string DistanceLabel(float metres);

private:
    int shownTenths_ = -1; // the label's distance, so it is rewritten only when it changes
};

} // namespace farming
