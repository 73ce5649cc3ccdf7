/*
 * Moves the guide along a fixed chain of steps, by at most one per observation. Observe tests only
 * the condition of the step under way; where that is a count, a Lowest holds the baseline and
 * reports growth above it. Begin sets the step and forgets all baselines, and both Observe and
 * Dismiss change steps through it. The static functions turn steps into names and hint keys and
 * stored numbers into steps.
 */
#include "game/farm/GuideSteps.h"

#include "game/frontend/TextKeys.h"

// The first count taken becomes the baseline, so it cannot pass by itself while `by` is not
// negative. A fall lowers the baseline: with `by` 89, counts of 1000, 950 and 1040 give true at
// the last, as 1040 is above 950 + 89.
bool GuideSteps::Lowest::Grew(double v, double by) {
    if (v < 0) return false;
    if (value < 0 || v < value) value = v;
    return v > value + by;
}

GuideSteps::GuideSteps(GuideStep start, GuideSettings settings) : settings_(settings), step_(start) {
    Begin(start);
}

void GuideSteps::Begin(GuideStep step) {
    step_ = step;
    ploughed_ = newPlants_ = ripePlants_ = grain_ = Lowest{};
}

bool GuideSteps::Observe(const GuideObservation& seen) {
    bool done = false;
    switch (step_) {
    case GuideStep::enterTractor:
        done = seen.driving;
        break;
    // A plough already on the vehicle has been driven to.
    case GuideStep::driveToPlough:
        done = seen.driving && (seen.nearPlough || seen.ploughHitched);
        break;
    case GuideStep::hitchPlough:
        done = seen.ploughHitched;
        break;
    // Grew compares strictly, so one is taken off: with 90 texels asked, the 90th new one
    // completes the step.
    case GuideStep::ploughStrip:
        done = ploughed_.Grew(static_cast<double>(seen.ploughedTexels),
                              static_cast<double>(settings_.stripTexels) - 1);
        break;
    case GuideStep::sow:
        done = newPlants_.Grew(static_cast<double>(seen.newPlants), 0);
        break;
    // Both counts are taken in: a raised speed must not leave the ripe count unbegun for later.
    case GuideStep::wait: {
        const bool ripened = ripePlants_.Grew(static_cast<double>(seen.ripePlants), 0);
        done = seen.timeSpeedRaised || ripened;
        break;
    }
    case GuideStep::harvest:
        done = grain_.Grew(seen.grainInTanks, 0);
        break;
    case GuideStep::finished:
    case GuideStep::dismissed:
        break;
    }
    if (!done) return false;
    // Needs consecutive enum values. Harvest leads to finished, and the two end steps leave `done`
    // false, so nothing runs past them. The new step takes its baseline from a later observation,
    // not from this one.
    Begin(static_cast<GuideStep>(static_cast<int32_t>(step_) + 1));
    return true;
}

void GuideSteps::Dismiss() {
    Begin(GuideStep::dismissed);
}

// The range is checked before the cast: -1 or 9 gives enterTractor, while 8 stays dismissed.
GuideStep GuideSteps::FromStored(int value) {
    if (value < static_cast<int>(GuideStep::enterTractor) || value > static_cast<int>(GuideStep::dismissed))
        return GuideStep::enterTractor;
    return static_cast<GuideStep>(value);
}

std::string_view GuideSteps::NameOf(GuideStep step) {
    switch (step) {
    case GuideStep::enterTractor:
        return "enterTractor";
    case GuideStep::driveToPlough:
        return "driveToPlough";
    case GuideStep::hitchPlough:
        return "hitchPlough";
    case GuideStep::ploughStrip:
        return "ploughStrip";
    case GuideStep::sow:
        return "sow";
    case GuideStep::wait:
        return "wait";
    case GuideStep::harvest:
        return "harvest";
    case GuideStep::finished:
        return "finished";
    case GuideStep::dismissed:
        return "dismissed";
    }
    return "";
}

std::string_view GuideSteps::HintKeyOf(GuideStep step) {
    switch (step) {
    case GuideStep::enterTractor:
        return TextKeys::guideEnterTractor;
    case GuideStep::driveToPlough:
        return TextKeys::guideDriveToPlough;
    case GuideStep::hitchPlough:
        return TextKeys::guideHitchPlough;
    case GuideStep::ploughStrip:
        return TextKeys::guidePloughStrip;
    case GuideStep::sow:
        return TextKeys::guideSow;
    case GuideStep::wait:
        return TextKeys::guideWait;
    case GuideStep::harvest:
        return TextKeys::guideHarvest;
    case GuideStep::finished:
        return TextKeys::guideFinished;
    case GuideStep::dismissed:
        return "";
    }
    return "";
}
