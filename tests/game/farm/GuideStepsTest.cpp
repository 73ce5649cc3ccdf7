// The first-run guide's rule, state by state: each step is done by what the player made happen since it
// began (counts measured from their lowest since then, so the game taking plants, grain or ploughed
// ground away does not hide what the player added), one step at a time, and a stored value no step has
// starts the guide again. And the slice-by-slice count of ploughed texels it reads the field with.
#include "game/farm/GuideSteps.h"
#include "game/farm/PloughedTexelTally.h"
#include "game/frontend/GameSettings.h"

#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

GuideObservation Driving() {
    GuideObservation o;
    o.driving = true;
    return o;
}
GuideObservation Near(bool driving = true) {
    GuideObservation o;
    o.driving = driving;
    o.nearPlough = true;
    return o;
}
GuideObservation Hitched() {
    GuideObservation o = Driving();
    o.ploughHitched = true;
    return o;
}
GuideObservation Ploughed(int64_t texels) {
    GuideObservation o = Driving();
    o.ploughedTexels = texels;
    return o;
}
GuideObservation Plants(int64_t fresh, int64_t ripe = -1) {
    GuideObservation o = Driving();
    o.newPlants = fresh;
    o.ripePlants = ripe;
    return o;
}
GuideObservation SpeedRaised() {
    GuideObservation o;
    o.timeSpeedRaised = true;
    return o;
}
GuideObservation Grain(double amount) {
    GuideObservation o = Driving();
    o.grainInTanks = amount;
    return o;
}
GuideObservation Everything() {
    GuideObservation o = Hitched();
    o.nearPlough = true;
    o.ploughedTexels = 1'000'000;
    o.newPlants = o.ripePlants = 1'000'000;
    o.timeSpeedRaised = true;
    o.grainInTanks = 1e6;
    return o;
}

struct Seen {
    GuideObservation observation;
    GuideStep after;
};
struct Case {
    const char* name;
    GuideStep start;
    std::vector<Seen> seen;
};

TEST(GuideSteps, EachStepIsDoneByWhatThePlayerMadeHappenSinceItBegan) {
    using S = GuideStep;
    const Case cases[] = {
        {"on foot nothing is entered", S::enterTractor, {{GuideObservation{}, S::enterTractor}}},
        {"getting in", S::enterTractor, {{Driving(), S::driveToPlough}}},
        {"far from the plough", S::driveToPlough, {{Driving(), S::driveToPlough}}},
        {"near it on foot", S::driveToPlough, {{Near(false), S::driveToPlough}}},
        {"near it at the wheel", S::driveToPlough, {{Near(), S::hitchPlough}}},
        {"already hitched", S::driveToPlough, {{Hitched(), S::hitchPlough}}},
        {"near is not hitched", S::hitchPlough, {{Near(), S::hitchPlough}, {Hitched(), S::ploughStrip}}},
        // The first count is where the strip starts, however much was ploughed before.
        {"a strip from the first count",
         S::ploughStrip,
         {{Ploughed(-1), S::ploughStrip},
          {Ploughed(5000), S::ploughStrip},
          {Ploughed(5089), S::ploughStrip},
          {Ploughed(5090), S::sow}}},
        {"cultivating takes red away",
         S::ploughStrip,
         {{Ploughed(1000), S::ploughStrip},
          {Ploughed(900), S::ploughStrip},
          {Ploughed(989), S::ploughStrip},
          {Ploughed(990), S::sow}}},
        {"a count not taken is no count",
         S::ploughStrip,
         {{Ploughed(1000), S::ploughStrip}, {Ploughed(-1), S::ploughStrip}, {Ploughed(1090), S::sow}}},
        {"sowing one plant", S::sow, {{Plants(0), S::sow}, {Plants(0), S::sow}, {Plants(1), S::wait}}},
        {"a growth pass takes new plants on",
         S::sow,
         {{Plants(50), S::sow}, {Plants(20), S::sow}, {Plants(21), S::wait}}},
        {"the time speed raised", S::wait, {{SpeedRaised(), S::harvest}}},
        {"a crop ripening",
         S::wait,
         {{Plants(0, 100), S::wait}, {Plants(0, 100), S::wait}, {Plants(0, 101), S::harvest}}},
        {"harvesting takes ripe plants away",
         S::wait,
         {{Plants(0, 100), S::wait}, {Plants(0, 60), S::wait}, {Plants(0, 61), S::harvest}}},
        {"grain in a tank", S::harvest, {{Grain(0), S::harvest}, {Grain(0.5), S::finished}}},
        {"a tank unloaded, then filled",
         S::harvest,
         {{Grain(300), S::harvest}, {Grain(0), S::harvest}, {Grain(10), S::finished}}},
        {"one step at a time",
         S::enterTractor,
         {{Everything(), S::driveToPlough}, {Everything(), S::hitchPlough}}},
        {"the next step begins afresh",
         S::hitchPlough,
         {{Everything(), S::ploughStrip}, {Everything(), S::ploughStrip}, {Ploughed(1'000'090), S::sow}}},
        {"finished stays", S::finished, {{Everything(), S::finished}}},
        {"dismissed stays", S::dismissed, {{Everything(), S::dismissed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuideSteps steps(c.start);
        for (size_t i = 0; i < c.seen.size(); ++i) {
            const bool moved = steps.Observe(c.seen[i].observation);
            EXPECT_EQ(steps.step(), c.seen[i].after) << "after observation " << i;
            const GuideStep before = i == 0 ? c.start : c.seen[i - 1].after;
            EXPECT_EQ(moved, before != c.seen[i].after) << "after observation " << i;
        }
    }
}

TEST(GuideSteps, ClosingPutsItAwayFromAnyStep) {
    for (int s = 0; s <= static_cast<int>(GuideStep::dismissed); ++s) {
        GuideSteps steps(static_cast<GuideStep>(s));
        steps.Dismiss();
        EXPECT_EQ(steps.step(), GuideStep::dismissed);
        EXPECT_TRUE(steps.over());
    }
    EXPECT_FALSE(GuideSteps(GuideStep::harvest).over());
    EXPECT_TRUE(GuideSteps(GuideStep::finished).over());
}

// Every step is a value the setting can hold, and what it cannot hold reads as a new farm.
TEST(GuideSteps, StoredValuesNameTheirStepAndOthersStartAgain) {
    const SettingInfo& info = GameSettings::Info(Setting::GuideStep);
    EXPECT_EQ(info.key, "guideStep");
    EXPECT_EQ(info.defaultValue, static_cast<int>(GuideStep::enterTractor));
    EXPECT_EQ(info.minValue, static_cast<int>(GuideStep::enterTractor));
    EXPECT_EQ(info.maxValue, static_cast<int>(GuideStep::dismissed));
    for (int s = info.minValue; s <= info.maxValue; ++s) {
        EXPECT_EQ(static_cast<int>(GuideSteps::FromStored(s)), s);
        EXPECT_FALSE(GuideSteps::NameOf(static_cast<GuideStep>(s)).empty());
        // Every step to be shown has a hint; only a closed guide has none.
        EXPECT_EQ(GuideSteps::HintKeyOf(static_cast<GuideStep>(s)).empty(), s == info.maxValue);
    }
    for (int bad : {-1, 9, INT_MIN, INT_MAX})
        EXPECT_EQ(GuideSteps::FromStored(bad), GuideStep::enterTractor) << bad;
}

// A small field-state texture, counted two rows a step: the count comes once the last row is in, and
// counts field ground in the plough's red only.
TEST(PloughedTexelTally, CountsRedFieldGroundOnceEveryRowIsIn) {
    engine::Texture2D state(3, 5, engine::TextureFormat::RGBA8, false);
    uint8_t* bytes = state.data32();
    auto put = [&](int x, int z, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* t = bytes + (static_cast<size_t>(z) * 3 + x) * 4;
        t[0] = r, t[1] = g, t[2] = b, t[3] = a;
    };
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 3; ++x)
            put(x, z, 102, 102, 102, 255); // unworked field ground
    put(0, 0, 255, 0, 0, 255);             // ploughed
    put(2, 1, 200, 40, 30, 255);           // ploughed, a little off red
    put(1, 2, 255, 0, 0, 100);             // red but off the field
    put(0, 3, 0, 0, 255, 255);             // sown
    put(1, 3, 0, 0, 0, 255);               // planted rows
    put(2, 3, 255, 128, 0, 255);           // orange: more than half way from red
    put(2, 4, 255, 0, 0, 128);             // ploughed, alpha just on the field

    PloughedTexelTally tally(2);
    EXPECT_EQ(tally.Count(), -1);
    tally.Step(&state);
    tally.Step(&state);
    EXPECT_EQ(tally.Count(), -1) << "a row is still to count";
    tally.Step(&state);
    EXPECT_EQ(tally.Count(), 3);

    // The plough goes on: the next whole count has it, the one before stays until then.
    put(1, 4, 255, 0, 0, 255);
    tally.Step(&state);
    EXPECT_EQ(tally.Count(), 3);
    tally.Step(&state);
    tally.Step(&state);
    EXPECT_EQ(tally.Count(), 4);

    // Another scene's texture starts over.
    engine::Texture2D other(3, 5, engine::TextureFormat::RGBA8, false);
    tally.Step(&other);
    EXPECT_EQ(tally.Count(), -1);
    tally.Step(nullptr);
    EXPECT_EQ(tally.Count(), -1);
}

} // namespace
