#include "game/fields/ForageChopper.h"

#include "game/fields/FieldGrids.h"
#include "game/fields/GrainPipe.h"
#include "game/fields/ImplementController.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/WorkCells.h"
#include "game/fields/WorkPass.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/fields/CropStages.h"
#include "game/specializations/ShowToast.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/terrain/Terrain.h"

namespace {

// Less room than this is no room: loads are counted in whole units.
constexpr float kNoRoom = 1e-3f;
// The stream shows this long after a step fed the trailer, so the gaps between rows do not blink it.
constexpr float kStreamLinger = 1.0f;

// Whether a plant the intake takes grows under the area: what it would have chopped.
bool AnythingToChop(const WorkArea& area, TerrainCropExpansion& crops, const CropHarvest::Rules& rules) {
    bool any = false;
    WorkCells::ForEach(area, crops.terrain.get(), crops.gridWidth(), [&](int32_t x, int32_t z) {
        if (any) return;
        const auto info = crops.CropInfoAt(x, z);
        any = info && info->grows && !CropStages::IsCut(info->stage) && rules.Takes(info->kind);
    });
    return any;
}

} // namespace

void ForageChopper::Awake() {
    machine_.Reset(GetComponent<TractorController>());
}

engine::Vector3 ForageChopper::SpoutPosition() const {
    if (const engine::Transform* s = spout.get()) return s->position();
    return transform()->position();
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
        toldNoTrailer_ = toldFull_ = toldRefused_ = false;
        entered_ = false;
        stopped_ = false;
        if (GrainStream* s = stream.get()) s->Stop();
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
    if (!chopRoutine_.IsRunning()) stopped_ = false;
    streamFor_ -= engine::Time::deltaTime();
    GrainStream* s = stream.get();
    ImplementController* into = trailer_.get();
    if (s && into && streamFor_ > 0.0f) {
        const engine::Vector3 from = SpoutPosition();
        s->Pour(from, TrailerLoading::LoadSurfaceBelow(*into, from));
    } else if (s) {
        s->Stop();
    }
}

void ForageChopper::TellOnce(bool& told, const std::string& text) {
    if (told) return;
    told = true;
    ShowToast::Show(text);
}

bool ForageChopper::TrailerTakes(const ImplementController& into) {
    if (into.FillUnit() > 0.0f && into.TrailerCropType() != CropType::silage) {
        TellOnce(toldRefused_, GrainPipe::TrailerOtherCropText(into.TrailerCropType()));
        return false;
    }
    if (into.fillUnitCapacity - into.FillUnit() < kNoRoom) {
        TellOnce(toldFull_, LocalizeText::GetValueFromKey(TextKeys::trailerFull));
        return false;
    }
    return true;
}

CropHarvest::Outcome ForageChopper::ChopOnce() {
    lastCut_ = {};
    lastFed_ = 0.0f;
    TractorController* tc = machine_.get();
    TerrainCropExpansion* crops = FieldGrids::Crops();
    if (!tc || !crops) return lastCut_;
    const WorkArea area = WorkPass::WorkAreaOf(start.get(), width.get(), height.get());
    ImplementController* into = TrailerLoading::TrailerWithin(SpoutPosition(), reach);
    if (into != trailer_.get()) {
        // Another trailer (or none): what is told about it starts afresh.
        trailer_.Reset(into);
        toldFull_ = toldRefused_ = false;
        if (into) toldNoTrailer_ = false;
    }
    // Nowhere to blow the silage: the intake stops and the maize stays standing.
    if (!into || !TrailerTakes(*into)) {
        stopped_ = AnythingToChop(area, *crops, CropHarvest::ForageIntake());
        if (stopped_ && !into)
            TellOnce(toldNoTrailer_, LocalizeText::GetValueFromKey(TextKeys::noTrailerInReach));
        return lastCut_;
    }
    stopped_ = false;
    lastCut_ = CropHarvest::Cut(area, *crops, *tc, CropHarvest::ForageIntake());
    notices_.Tell(lastCut_, machineName);
    // What the step chopped (and whatever waited in the tank) goes on into the trailer.
    const TrailerLoading::Transfer moved = TrailerLoading::Move(*tc, *into, tc->CurrentFillUnit());
    lastFed_ = moved.moved;
    if (moved.moved > 0.0f) {
        streamFor_ = kStreamLinger;
        if (VehicleHud* hud = tc->isEntered ? tc->presentation().Hud() : nullptr) {
            hud->UpdateCropIcon(into->TrailerCropType());
            hud->UpdateFillVolume(into->FillUnit(), into->fillUnitCapacity);
        }
    }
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
