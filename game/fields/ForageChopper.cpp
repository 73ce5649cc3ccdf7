#include "game/fields/ForageChopper.h"

#include "game/fields/FieldGrids.h"
#include "game/fields/WorkPass.h"
#include "game/vehicles/TractorController.h"
#include "platform/physics/Rigidbody.h"

void ForageChopper::Awake() {
    machine_.Reset(GetComponent<TractorController>());
}

bool ForageChopper::MovingForward() const {
    const TractorController* tc = machine_.get();
    const engine::Rigidbody* body = tc ? tc->MainBody() : nullptr;
    if (!body) return false;
    return engine::Vector3::Dot(body->velocity(), tc->transform()->forward()) > minForwardSpeed;
}

void ForageChopper::Update() {
    TractorController* tc = machine_.get();
    if (!tc || !tc->isEntered) {
        // Each time the player gets in, what stays standing is worth saying again.
        notices_.Reset();
        entered_ = false;
        return;
    }
    // Getting in shows the silage tank on the HUD, as a combine shows its grain tank.
    if (!entered_) {
        entered_ = true;
        tc->tank().ShowTankOnHud();
    }
    if (!chopRoutine_.IsRunning() && MovingForward()) {
        chopRoutine_ = Chop();
        StartRoutine(chopRoutine_);
    }
}

CropHarvest::Outcome ForageChopper::ChopOnce() {
    lastCut_ = {};
    TractorController* tc = machine_.get();
    TerrainCropExpansion* crops = FieldGrids::Crops();
    if (!tc || !crops) return lastCut_;
    const WorkArea area = WorkPass::WorkAreaOf(start.get(), width.get(), height.get());
    lastCut_ = CropHarvest::Cut(area, *crops, *tc, CropHarvest::ForageIntake());
    notices_.Tell(lastCut_, machineName);
    return lastCut_;
}

// Steps like an implement's work pass, for as long as the machine is driven forward.
engine::Routine ForageChopper::Chop() {
    while (true) {
        const TractorController* tc = machine_.get();
        if (!tc || !tc->isEntered || !MovingForward()) co_return;
        ChopOnce();
        co_await engine::WaitSeconds{WorkPass::stepSeconds};
    }
}
