#pragma once
// The first-run guide's steps on a new farm and the rule that moves it from one to the next: get into a
// tractor, drive it to the plough, hitch the plough, plough a strip, sow, let time pass, harvest. Each
// step is done by what the player has made happen since it began, read from a GuideObservation the
// guide's component takes of the game; this class knows nothing of the scene, so a table of states
// checks it.
#include <cstdint>
#include <string_view>

// Stored as the "guideStep" setting: the values are part of the preferences file, never renumber them.
enum class GuideStep : int32_t {
    enterTractor = 0,
    driveToPlough = 1,
    hitchPlough = 2,
    ploughStrip = 3,
    sow = 4,
    wait = 5,
    harvest = 6,
    finished = 7,  // every step done
    dismissed = 8, // closed by the player
};

// What the game shows at one moment, as far as the step under way needs it. A count of -1 was not taken
// this time (the component counts only what the step asks for, and the costly counts only now and then).
struct GuideObservation {
    bool driving = false;         // the scene controller drives a vehicle
    bool nearPlough = false;      // the driven vehicle's hitch is within reach of a free plough
    bool ploughHitched = false;   // a plough hangs on the driven vehicle
    int64_t ploughedTexels = -1;  // red texels of the field-state texture
    int64_t newPlants = -1;       // plants at stage -1 or 0
    int64_t ripePlants = -1;      // plants at stage 9
    bool timeSpeedRaised = false; // the clock runs faster than the farm starts it
    double grainInTanks = -1;     // what the combines' tanks hold together
};

struct GuideSettings {
    // Ploughed texels (a quarter of a square metre each) more than when the step began that make a
    // strip: some thirteen metres behind the farm's plough, which works a metre and a half.
    int64_t stripTexels = 90;
};

class GuideSteps {
public:
    explicit GuideSteps(GuideStep start = GuideStep::enterTractor, GuideSettings settings = {});

    GuideStep step() const { return step_; }
    // Finished or dismissed: nothing more to show.
    bool over() const { return Over(step_); }
    static bool Over(GuideStep step) { return step >= GuideStep::finished; }

    // Moves on by one step when `seen` completes the step under way; true when it moved.
    bool Observe(const GuideObservation& seen);
    // The player closed the guide.
    void Dismiss();

    // The step a stored value names; a value no step has starts the guide again.
    static GuideStep FromStored(int value);
    // The step's name in the dump ("enterTractor" ...).
    static std::string_view NameOf(GuideStep step);
    // The string-table key of the step's hint ("finished" has the closing line, "dismissed" none).
    static std::string_view HintKeyOf(GuideStep step);

    const GuideSettings& settings() const { return settings_; }

private:
    // The lowest value seen since the step began: a growth pass, a harvest or a cultivator takes from the
    // count while the player adds to it, and only the player's addition should count.
    struct Lowest {
        double value = -1;
        // Takes `v` in (a count not taken leaves it as it is); true when `v` stands more than `by` above
        // the lowest so far.
        bool Grew(double v, double by);
    };
    void Begin(GuideStep step);

    GuideSettings settings_;
    GuideStep step_;
    Lowest ploughed_, newPlants_, ripePlants_, grain_;
};
