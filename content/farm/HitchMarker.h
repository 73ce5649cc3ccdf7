#pragma once
// A helper for the player, under the load bar: an arrow shows which way a hitch point lies from the
// hitch that would take it, in the vehicle's own frame (straight up = ahead of the vehicle), and a
// label how far it is ("0.8 m"). While a hitch is on offer (the vehicle's own or a rear hitch's in its
// chain) it shows the offered point; otherwise the nearest free point the vehicle could take within
// sight (HitchCue, 15 m), so that a player can drive to a trailer's drawbar instead of searching for
// it blind. It only reads the offer and the cue; hitching stays the attach button's, within the
// searches' own reach.
//
// Scene content rather than game code: no rule of the game needs it, and it is wired like the rest of
// the HUD, next to the button it explains.
#include "game/vehicles/HitchCue.h"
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
    engine::Handle<engine::GameObject> marker; // shown while a point is offered or in sight
    engine::Handle<engine::Transform> arrow;   // turned about the screen's normal
    engine::Handle<engine::TextLabel> distanceText;
    // Finds the point to show while nothing is offered; its settings come with the scene.
    HitchCue cue;

    void LateUpdate() override;

    // Seconds between two looks for the nearest point; in between the arrow follows the one found.
    static constexpr float kCueInterval = 0.25f;

    // The hitch that makes the current offer and the point it offers, or false with nothing offered.
    struct Offer {
        engine::Vector3 from; // the taking hitch, world
        engine::Vector3 to;   // the offered hitch point, world
    };
    bool CurrentOffer(Offer& offer) const;
    // The nearest free point the driven vehicle could take, looked for again every kCueInterval (and
    // at once after a vehicle change), or false with none in sight.
    bool CurrentCue(Offer& offer);
    // Bearing of `to` from `from` in the frame of `vehicle`, degrees, 0 ahead, positive to the right.
    static float Bearing(const engine::Transform& vehicle, engine::Vector3 from, engine::Vector3 to);
    // "0.8 m": one decimal.
    static std::string DistanceLabel(float metres);

private:
    int shownTenths_ = -1; // the label's distance, so it is rewritten only when it changes
    HitchCue::Target cueTarget_;
    bool cueFound_ = false;
    float cueWait_ = 0.0f;                         // seconds until the next look
    engine::Handle<engine::Component> cueVehicle_; // the vehicle the last look was for
};

} // namespace farming
