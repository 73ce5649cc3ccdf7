#pragma once
// The forage harvester's maize intake: while the machine is driven and rolls forward, ten times a
// second of game time it chops the crops under the intake's work area into its own tank as silage
// (CropHarvest: maize only, from stage 7 for a yield; younger maize is cut for nothing). It has no
// header to hitch and no work button: a driven forage harvester on a maize field chops. Crops it
// cannot take stay standing, said once each time the machine is entered, as is a full tank. Getting in
// shows the silage tank on the HUD.
//
// On the forage harvester's root beside its TractorController (whose tank takes the silage). The
// three corners are the template's, as on an implement: `start`, the corner along the working width,
// the corner along the working length.
#include "game/fields/CropHarvest.h"
#include "game/fields/HarvestNotices.h"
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

    void Awake() override;
    void Update() override;

    // One step: the cut under the work area, told as needed.
    CropHarvest::Outcome ChopOnce();
    bool MovingForward() const;
    bool chopping() const { return chopRoutine_.IsRunning(); }
    const CropHarvest::Outcome& lastCut() const { return lastCut_; }

private:
    engine::Routine Chop();

    engine::Handle<TractorController> machine_;
    engine::Routine chopRoutine_;
    HarvestNotices notices_;
    CropHarvest::Outcome lastCut_;
    bool entered_ = false; // the machine was entered at the last frame
};
