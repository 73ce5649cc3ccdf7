/*
 * Leads the player through a run of steps on the farm and keeps the step reached in the game
 * settings. Each Update gathers what the current step asks about into a GuideObservation and hands
 * it to steps_, which decides whether to move on. When the step changes, Entered saves it, sets
 * the hint text and prepares the state that the new step's observations rely on. In any other
 * scene onFarm_ stays false, and GoTo, Dismiss and Update return at once.
 */
#include "game/farm/FirstRunGuide.h"

#include "game/farm/GameController.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/LocalizeText.h"
#include "game/specializations/ObjectTags.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"
#include "platform/terrain/Terrain.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace {

bool Shown(const engine::Handle<engine::GameObject>& o) {
    const engine::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

bool OnTheFreeFarm() {
    engine::World* world = engine::World::Current();
    engine::Scene* scene = world ? world->activeScene() : nullptr;
    return scene && scene->name() == WellKnownNames::farmingScene;
}

// Where the vehicle takes a mounted implement: its rear hitch, else its drawbar, else itself.
engine::Vector3 HitchOf(const TractorController& vehicle) {
    if (const engine::Transform* back = vehicle.attacherJointBack.get()) return back->position();
    if (const engine::Transform* low = vehicle.attacherJointLow.get()) return low->position();
    return vehicle.transform()->position();
}

} // namespace

void FirstRunGuide::Start() {
    steps_ = GuideSteps(GuideStep::enterTractor, settings.steps);
    onFarm_ = OnTheFreeFarm();
    if (!onFarm_) {
        if (engine::GameObject* card = panel.get()) card->SetActive(false);
        return;
    }
    // The slider's value at the start is the baseline: the time speed counts as raised once the
    // slider stands above it.
    if (const GameController* gc = gameController.get())
        if (const engine::Slider* speed = gc->timeSpeedChanger.get()) startSpeed_ = speed->value();
    steps_ = GuideSteps(GuideSteps::FromStored(GameSettings::Read(Setting::GuideStep)), settings.steps);
    // Not stored, as the step has just been read from the settings. For a guide already finished
    // this also sets farewellUntil_ to -1, so the farewell does not come up again on a later load.
    Entered(steps_.step(), false);
    if (engine::GameObject* card = panel.get()) card->SetActive(!steps_.over() && !CoveredByMenu());
}

void FirstRunGuide::GoTo(GuideStep step) {
    if (!onFarm_) return;
    // Only the step and its hint change here; the next Update shows or hides the card to match.
    steps_ = GuideSteps(step, settings.steps);
    Entered(step, true);
}

void FirstRunGuide::Dismiss() {
    if (!onFarm_ || steps_.step() == GuideStep::dismissed) return;
    steps_.Dismiss();
    Entered(GuideStep::dismissed, true);
    if (engine::GameObject* card = panel.get()) card->SetActive(false);
}

bool FirstRunGuide::shown() const {
    return Shown(panel);
}

void FirstRunGuide::Update() {
    if (!onFarm_) return;
    // Unscaled, so the farewell runs out even while game time stands still.
    const float now = engine::Time::unscaledTime();
    if (!steps_.over() && steps_.Observe(Observe(now))) Entered(steps_.step(), true);
    // Worked out after the step may have changed, so the card stays up without a gap when the last
    // step finishes. With farewellSeconds at 8, finishing at second 100 keeps it until 108.
    const bool wanted = (!steps_.over() || (steps_.step() == GuideStep::finished && now < farewellUntil_)) &&
                        !CoveredByMenu();
    // Compares activeSelf because under a hidden parent activeInHierarchy would stay false, and
    // SetActive would be called every frame.
    if (engine::GameObject* card = panel.get(); card && card->activeSelf() != wanted) card->SetActive(wanted);
}

void FirstRunGuide::Entered(GuideStep step, bool store) {
    if (store) GameSettings::Write(Setting::GuideStep, static_cast<int>(step));
    if (engine::TextGraphic* text = hintText.get())
        text->SetText(LocalizeText::GetValueFromKey(GuideSteps::HintKeyOf(step)));
    const float now = engine::Time::unscaledTime();
    switch (step) {
    // A restored guide can begin at either step, so both look for the ploughs.
    case GuideStep::driveToPlough:
    case GuideStep::hitchPlough:
        LookForPloughs();
        break;
    case GuideStep::ploughStrip:
        ploughed_.Reset();
        break;
    case GuideStep::sow:
    case GuideStep::wait:
        // Due at once, so the step's first observation counts plants without waiting out an
        // interval.
        nextPlantCount_ = now;
        break;
    case GuideStep::finished:
        farewellUntil_ = store ? now + settings.farewellSeconds : -1;
        break;
    default:
        break;
    }
}

// Every plough of the scene, found by its hitch point once as the steps that need them begin (one bought
// meanwhile is found then too).
void FirstRunGuide::LookForPloughs() {
    ploughs_.clear();
    for (engine::GameObject* point : engine::GameObject::FindGameObjectsWithTag(ObjectTags::implement)) {
        auto* implement =
            point->transform()->root()->gameObject()->GetComponentInChildren<HitchedImplement>();
        if (!implement || implement->vehicleType != VehicleType::Plow) continue;
        // Several tagged points can lead to the same implement through their shared root; it is
        // kept once.
        const bool known = std::any_of(ploughs_.begin(), ploughs_.end(),
                                       [implement](const auto& p) { return p.get() == implement; });
        if (!known) ploughs_.emplace_back(implement);
    }
}

void FirstRunGuide::ObservePlough(const TractorController& vehicle, GuideObservation& seen) const {
    const engine::GameObject* self = vehicle.gameObject();
    const engine::Vector3 hitch = HitchOf(vehicle);
    const float range2 = settings.ploughRange * settings.ploughRange;
    for (const engine::Handle<HitchedImplement>& handle : ploughs_) {
        const HitchedImplement* plough = handle.get();
        if (!plough) continue;
        // An attached plough does not count as near, and one attached to another vehicle sets
        // neither flag.
        if (plough->IsAttached()) {
            if (plough->AttachedJoint() == self) seen.ploughHitched = true;
            continue;
        }
        // Only a tractor takes a plough.
        if (vehicle.vehicleType != VehicleType::Tractor) continue;
        const engine::GameObject* point = plough->inputAttacherJoint.get();
        const engine::Vector3 at = point ? point->transform()->position() : plough->transform()->position();
        // Both sides are squared to spare a root: with a range of 5, a point 3 across and 4 along
        // gives 25 and is just within reach. A height difference counts too.
        if ((at - hitch).sqrMagnitude() <= range2) seen.nearPlough = true;
    }
}

GuideObservation FirstRunGuide::Observe(float now) {
    GuideObservation seen;
    GameController* gc = gameController.get();
    if (!gc) return seen;
    TractorController* vehicle = gc->isWalking ? nullptr : gc->ActiveVehicle();
    seen.driving = vehicle != nullptr;
    switch (steps_.step()) {
    case GuideStep::driveToPlough:
    case GuideStep::hitchPlough:
        if (vehicle) ObservePlough(*vehicle, seen);
        break;
    case GuideStep::ploughStrip:
        // The texture outlives its scene: without the terrain it belonged to it is nobody's field.
        ploughed_.Step(TerrainDatas::terrain.get() ? TerrainDatas::detailMap1.get() : nullptr);
        seen.ploughedTexels = ploughed_.Count();
        break;
    case GuideStep::sow:
    case GuideStep::wait: {
        if (const engine::Slider* speed = gc->timeSpeedChanger.get())
            seen.timeSpeedRaised = speed->value() > startSpeed_;
        if (now < nextPlantCount_) break;
        // Set before the lookups, so a farm without terrain or crops also waits for the next
        // interval. Between counts the plant numbers keep the defaults of GuideObservation.
        nextPlantCount_ = now + settings.plantCountSeconds;
        if (!crops_)
            if (const engine::Terrain* terrain = TerrainDatas::terrain.get())
                crops_.Reset(terrain->gameObject()->GetComponent<TerrainCropExpansion>());
        const TerrainCropExpansion* crops = crops_.get();
        if (!crops) break;
        const TerrainCropExpansion::Counts counts = crops->CropCounts();
        seen.newPlants = seen.ripePlants = 0;
        // The index is the stage plus one. A kind with 40 plants at stage -1, 5 at stage 0 and 3
        // at stage 9 adds 45 new and 3 ripe; stages 1 to 8 count as neither.
        for (const auto& stages : counts.byKindAndStage) {
            seen.newPlants += stages[0] + stages[1]; // stages -1 and 0
            seen.ripePlants += stages[10];           // stage 9
        }
        break;
    }
    case GuideStep::harvest:
        seen.grainInTanks = 0;
        // Adds up the combine harvesters alone; a load carried by any other kind of vehicle is
        // left out.
        for (const engine::Handle<TractorController>& handle : gc->tractorController)
            if (const TractorController* tc = handle.get();
                tc && tc->vehicleType == VehicleType::CombineHarvester)
                seen.grainInTanks += tc->CurrentFillUnit();
        break;
    default:
        break;
    }
    return seen;
}

bool FirstRunGuide::CoveredByMenu() const {
    const GameController* gc = gameController.get();
    // Without a controller there is no menu to ask about, so the card counts as uncovered.
    return gc && (Shown(gc->pauseMenu) || Shown(gc->storeMenu));
}
