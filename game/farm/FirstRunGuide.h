#pragma once
// The first-run guide of the farm, on the Canvas beside the scene controller: a short hint on screen for
// each step of the farming round (GuideSteps), which it moves on by watching the game every frame. Only
// what the step under way needs is looked at, and cheaply: the scene controller's state and handles kept
// from one look-up; the field-state texture a slice of rows a frame (PloughedTexelTally) while a strip
// is to be ploughed; the crop grid's counts once a second while sowing and waiting.
//
// Its progress is the "guideStep" setting, stored at every step, so a restart carries on at the step
// reached; finished or closed, it never shows again. Only the free farm has it: in a mission it stays
// hidden and does nothing. The hint also keeps out of the way of the pause menu and the store, which
// cover the game.
#include "game/farm/GuideSteps.h"
#include "game/farm/PloughedTexelTally.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

#include <vector>

namespace engine {
class TextGraphic;
}

class GameController;
class HitchedImplement;
class TerrainCropExpansion;
class TractorController;

struct FirstRunGuideSettings {
    float ploughRange = 15.0f;   // metres from the driven tractor's hitch to the plough's
    float plantCountSeconds = 1; // real seconds between two counts of the crop grid
    float farewellSeconds = 6;   // real seconds the closing line stays
    GuideSettings steps;
};

class FirstRunGuide : public engine::Component {
public:
    // ---- set by the content ----
    engine::Handle<GameController> gameController;
    engine::Handle<engine::GameObject> panel; // the hint's card, with its close button
    engine::Handle<engine::TextGraphic> hintText;
    FirstRunGuideSettings settings;

    // Reads the stored step (or hides everything outside the free farm); the scene controller has
    // collected its vehicles by then.
    void Start() override;
    // Watches the step under way, moves on when it is done, and shows the hint while nothing covers
    // the game.
    void Update() override;

    // The close button: the guide is put away for good.
    void Dismiss();
    // Carries on from `step` as if the player had got there: stored, and its hint shown.
    void GoTo(GuideStep step);

    GuideStep step() const { return steps_.step(); }
    // Whether the hint's card shows.
    bool shown() const;
    // On the free farm, where the guide runs.
    bool onFarm() const { return onFarm_; }

private:
    void Entered(GuideStep step, bool store);
    GuideObservation Observe(float now);
    void LookForPloughs();
    void ObservePlough(const TractorController& vehicle, GuideObservation& seen) const;
    bool CoveredByMenu() const;

    GuideSteps steps_;
    bool onFarm_ = false;
    float farewellUntil_ = -1; // unscaled time the closing line goes
    float nextPlantCount_ = 0; // unscaled time of the next count of the crop grid
    float startSpeed_ = 0;     // the time-speed slider's value when the farm started
    std::vector<engine::Handle<HitchedImplement>> ploughs_;
    engine::Handle<TerrainCropExpansion> crops_;
    PloughedTexelTally ploughed_;
};
