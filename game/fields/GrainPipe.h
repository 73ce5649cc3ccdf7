#pragma once
// A combine harvester's unloading pipe. Folded, it lies forward along the machine's side; a tap on the
// driving panel's pipe button swings it out to the side (and the next tap back), over `swingSeconds`.
// While it is fully out, the machine is driven and a trailer's load box lies under the spout, the
// grain runs from the tank into that trailer at a steady share of the tank's size a second, with the
// stream shown from the spout down to the load. Nothing runs onto the ground: with no trailer under
// the spout the auger stands. A trailer loaded with another crop takes nothing, and a full one stops
// the flow; each is told once for as long as it lasts.
//
// On the combine's root beside its TractorController (whose tank it empties). The pipe, its spout's
// mouth and the stream are the template's.
#include "game/fields/GrainStream.h"
#include "game/fields/ImplementController.h"
#include "game/fields/TrailerLoading.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

#include <string>

class TractorController;

class GrainPipe : public engine::Component {
public:
    engine::Handle<engine::Transform> pipe;    // template: turns about its own up axis to swing out
    engine::Handle<engine::Transform> spout;   // template: the mouth at the pipe's end
    engine::Handle<GrainStream> stream;        // template: the falling grain
    float outAngle = -90.0f;                   // template: the pipe's turn when out, degrees (- is left)
    float swingSeconds = 0.6f;                 // template: from folded to out
    float flowSharePerSecond = 0.1f;           // of the tank's capacity
    static constexpr float stepSeconds = 0.1f; // the grain moves in steps of this much game time

    void Awake() override;
    void Update() override;

    // The pipe button: out if it is in or folding, in if it is out or swinging out.
    void Toggle();
    // 0 folded ... 1 out.
    float Opening() const { return opening_; }
    bool Extending() const { return extending_; }
    bool IsOut() const { return opening_ >= 1.0f; }
    bool flowing() const { return flowing_; }
    // The trailer the last step poured into or found under the spout, or null.
    ImplementController* trailer() const { return trailer_.get(); }
    engine::Vector3 SpoutPosition() const;

    // One step of `seconds` of unloading (what Update runs every stepSeconds): the grain that moved.
    float FlowStep(float seconds);
    // "The trailer holds {crop}" in the player's language.
    static std::string TrailerOtherCropText(CropType held);

private:
    void SetPipeTurn();
    void Tell(const TrailerLoading::Transfer& t);
    void StopFlow();

    engine::Handle<TractorController> machine_;
    engine::Handle<ImplementController> trailer_;
    engine::Quaternion folded_ = engine::Quaternion::identity();
    float opening_ = 0.0f;
    bool extending_ = false;
    bool flowing_ = false;
    float pending_ = 0.0f; // game time not yet unloaded
    bool toldFull_ = false, toldRefused_ = false;
};
