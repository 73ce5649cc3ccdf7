#pragma once
// The forage harvester's maize intake: while the machine is driven and rolls forward, ten times a
// second of game time it chops the crops under the intake's work area as silage (CropHarvest: maize
// only, from stage 7 for a yield; younger maize is cut for nothing) and blows it on out of the spout
// into a trailer driven beside or behind it, within `reach` of the spout's mouth: what a step chops
// passes through the machine's own tank into the trailer at that step, never more than the trailer
// has room for (a remainder waits in the tank for the next trailer). It has no header to hitch and no
// work button: a driven forage harvester on a maize field chops.
//
// With no trailer in reach, or one that is full or loaded with another crop, the intake stops and
// the maize stays standing; that is said once for as long as it lasts. Crops it cannot take stay
// standing too, said once each time the machine is entered. Getting in shows the silage tank on the
// HUD; while it feeds a trailer, the HUD's bar shows that trailer's load.
//
// On the forage harvester's root beside its TractorController (whose tank takes the silage). The
// three corners are the template's, as on an implement: `start`, the corner along the working width,
// the corner along the working length. The spout's mouth and the stream out of it are the template's.
#include "game/fields/CropHarvest.h"
#include "game/fields/GrainStream.h"
#include "game/fields/ImplementController.h"
#include "game/fields/HarvestNotices.h"
#include "game/fields/TrailerLoading.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <string>

class TractorController;

class ForageChopper : public engine::Component {
public:
    engine::Handle<engine::GameObject> start;  // template: work area corner A
    engine::Handle<engine::GameObject> width;  // template: the corner along the working width
    engine::Handle<engine::GameObject> height; // template: the corner along the working length
    std::string machineName;                   // template: text key of the machine's name
    // Forward speed (m/s) below which the intake takes nothing in: a standing or reversing machine
    // chops nothing.
    float minForwardSpeed = 0.2f;
    engine::Handle<engine::Transform> spout; // template: the spout's mouth
    engine::Handle<GrainStream> stream;      // template: the silage blown into the trailer
    float reach = 6.0f;                      // metres from the mouth to a trailer's load box

    void Awake() override;
    void Update() override;

    // One step: the cut under the work area, told as needed.
    CropHarvest::Outcome ChopOnce();
    bool MovingForward() const;
    // Driven forward with a trailer to chop into.
    bool chopping() const { return chopRoutine_.IsRunning() && !stopped_; }
    // The last step left the maize standing for want of a trailer that could take it.
    bool stopped() const { return stopped_; }
    const CropHarvest::Outcome& lastCut() const { return lastCut_; }
    // What the last step moved into the trailer.
    float lastFed() const { return lastFed_; }
    // The trailer the last step found in reach, or null.
    ImplementController* trailer() const { return trailer_.get(); }
    engine::Vector3 SpoutPosition() const;

private:
    engine::Routine Chop();

    // Whether the trailer in reach can take silage now; says why not, once.
    bool TrailerTakes(const ImplementController& into);
    void TellOnce(bool& told, const std::string& text);

    engine::Handle<TractorController> machine_;
    engine::Handle<ImplementController> trailer_;
    engine::Routine chopRoutine_;
    HarvestNotices notices_;
    CropHarvest::Outcome lastCut_;
    float lastFed_ = 0.0f;
    float streamFor_ = 0.0f; // seconds the stream keeps showing after the last feed
    bool entered_ = false;   // the machine was entered at the last frame
    bool stopped_ = false;
    bool toldNoTrailer_ = false, toldFull_ = false, toldRefused_ = false;
};
