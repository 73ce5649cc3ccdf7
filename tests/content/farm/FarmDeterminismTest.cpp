// The same scripted play of the farm, played twice in separate processes of the headless farm binary,
// must leave the farm in exactly the same state: the `hash` command prints a hash of the bits of every
// body's position and rotation, of the painted field (the field-state texture and the work headings),
// of the crop grid (every occupied cell's kind and stage) and of the swaths. Separate processes lay the
// heap out differently, so anything that orders work by address (or reads uninitialised state) shows
// up as a differing hash.
#include "FarmRun.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace farmtest;

namespace {

// Get in at the walk-up start, full throttle, steer right then left, let the throttle spring back and
// brake, get out; then change vehicle on foot (into the first tractor) and at the wheel (into the
// second), and drive that one too.
const char* kMinute = R"(frames 2
hash
tap enterTractorButton
slider accelerateSlider 1
wait 10
keydown D
wait 6
keyup D
keydown A
wait 6
keyup A
hash
slider accelerateSlider 0.5
keydown S
wait 4
keyup S
wait 4
tap exitTractorButton
frames 2
tap tractorChangeButton
frames 2
tap changeTractorButton
slider accelerateSlider 1
wait 10
keydown A
wait 6
keyup A
slider accelerateSlider 0.5
wait 8
hash
quit
)";

// One `hash` line: each part's hash and size.
struct Hash {
    std::string value; // the bodies
    int bodies;
    std::string field, crops;
    long cropCount;
    std::string swaths;
    long swathCount;
};

std::vector<Hash> Hashes(const std::string& output) {
    std::vector<Hash> out;
    const std::regex line(R"(hash ([0-9a-f]{16}) bodies (\d+) field ([0-9a-f]{16}) crops ([0-9a-f]{16}) )"
                          R"(cropCount (\d+) swaths ([0-9a-f]{16}) swathCount (\d+) frame \d+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        out.push_back({(*it)[1].str(), std::stoi((*it)[2].str()), (*it)[3].str(), (*it)[4].str(),
                       std::stol((*it)[5].str()), (*it)[6].str(), std::stol((*it)[7].str())});
    return out;
}

} // namespace

TEST(FarmDeterminism, AScriptedMinutePlaysBitForBitTheSameInTwoProcesses) {
    TempFolder dir;
    const std::string script = dir.Write("minute.txt", kMinute);
    auto play = [&](const std::string& data) {
        return RunFarm("--headless --scene Farming --data-dir " + Quote(dir / data) + " --script " +
                       Quote(script));
    };
    const FarmResult first = play("first");
    const FarmResult second = play("second");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;

    const std::vector<Hash> a = Hashes(first.output), b = Hashes(second.output);
    ASSERT_EQ(a.size(), 3u) << first.output;
    ASSERT_EQ(b.size(), 3u) << second.output;
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("hash " + std::to_string(i));
        EXPECT_GE(a[i].bodies, 2); // both tractors at least
        EXPECT_EQ(a[i].bodies, b[i].bodies);
        EXPECT_EQ(a[i].value, b[i].value);
    }
    // The hash sees the driving: a frozen world would compare equal for the wrong reason.
    EXPECT_NE(a[0].value, a[1].value);
    EXPECT_NE(a[1].value, a[2].value);
}

namespace {

// The moments of a round of farm work that the script below hashes, in its order.
enum Moment { kStart, kLowered, kPloughed, kChained, kGrown, kSaved, kRestarted, kDrivenAgain, kMoments };
const char* const kMomentNames[kMoments] = {"start", "lowered", "ploughed",  "chained",
                                            "grown", "saved",   "restarted", "driven again"};

// Ten minutes before the 06:00 growth pass, which comes within the script once time runs fast.
const char* const kBeforeAGrowthPass = "Days=0\nHours=5\nMinutes=50\n";

// Three swaths of straw on the field beside the plough's path, in the farm's swath file: no work of
// the farm lays straw yet, so they come from the file and go back into it with the save.
const char* const kSwaths = R"([
{"bulkType":1,"amount":1.5,"added":true,"pos":{"x":60,"y":4,"z":-20},"rot":{"x":0,"y":0,"z":0,"w":1},"index":{"x":632,"y":472}},
{"bulkType":1,"amount":2.25,"added":true,"pos":{"x":61,"y":4,"z":-20},"rot":{"x":0,"y":0,"z":0,"w":1},"index":{"x":634,"y":472}},
{"bulkType":1,"amount":1,"added":true,"pos":{"x":62,"y":4,"z":-20},"rot":{"x":0,"y":0,"z":0,"w":1},"index":{"x":636,"y":472}}
])";

const char* const kRound = R"(frames 2
hash
# The small tractor backs onto the plough in the headland gap below field 1, hitches and lowers it.
tap enterTractorButton
place Plough 50 4 -59 0
place SmallTractor 50 4.05 -57 0
wait 1.5
tap attachButton
wait 2
tap workButton
wait 3
hash
# Throttle up and plough north over the field's edge; throttle back to a stop.
keydown W
wait 10
keyup W
slider accelerateSlider 0
wait 1
hash
# Lift the plough and park it; the tractor takes the tipping trailer and, on its rear hitch, the
# second trailer, and pulls the chain over the field round a curve.
tap workButton
wait 2
tap attachButton
wait 1.5
place SmallTractor 40 4.05 -30 0
place TippingTrailer 40 4 -34.4 0
place SecondTrailer 40 4 -40.8 0
wait 1.5
tap attachButton
wait 1.5
tap attachButton
wait 1.5
slider accelerateSlider 1
wait 2
keydown D
wait 0.2
keyup D
wait 2
slider accelerateSlider 0
wait 1
hash
# The fastest time speed (half a second a game minute) brings the 06:00 growth pass.
key Escape
slider timeSpeedChanger 6
key Escape
wait 8
hash
# Save from the pause menu, restart from the save through the loading screen, and drive again.
key Escape
tap saveButton
hash
tap restartButton
tap restartConfirmButton
wait 5
hash
tap enterTractorButton
slider accelerateSlider 1
wait 3
keydown A
wait 0.5
keyup A
wait 2
hash
quit
)";

} // namespace

TEST(FarmDeterminism, ARoundOfFarmWorkPlaysBitForBitTheSameInTwoProcesses) {
    TempFolder dir;
    const std::string script = dir.Write("round.txt", kRound);
    auto play = [&](const std::string& data) {
        std::filesystem::create_directories(dir.path() / data);
        dir.Write(data + "/preferences.txt", kBeforeAGrowthPass);
        dir.Write(data + "/FarmingBaseTerrain_Bulk.dat", kSwaths);
        return RunFarm("--headless --scene Farming --data-dir " + Quote(dir / data) + " --script " +
                       Quote(script));
    };
    const FarmResult first = play("first");
    const FarmResult second = play("second");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;

    const std::vector<Hash> a = Hashes(first.output), b = Hashes(second.output);
    ASSERT_EQ(a.size(), size_t{kMoments}) << first.output;
    ASSERT_EQ(b.size(), size_t{kMoments}) << second.output;
    for (int i = 0; i < kMoments; ++i) {
        SCOPED_TRACE(kMomentNames[i]);
        EXPECT_GE(a[i].bodies, 2);
        EXPECT_GT(a[i].cropCount, 0) << "the default crop map's fields";
        EXPECT_EQ(a[i].swathCount, 3);
        EXPECT_EQ(a[i].value, b[i].value);
        EXPECT_EQ(a[i].bodies, b[i].bodies);
        EXPECT_EQ(a[i].field, b[i].field);
        EXPECT_EQ(a[i].crops, b[i].crops);
        EXPECT_EQ(a[i].cropCount, b[i].cropCount);
        EXPECT_EQ(a[i].swaths, b[i].swaths);
    }

    // Each part sees what changes it, so a frozen part cannot compare equal for the wrong reason.
    for (Moment m : {kLowered, kPloughed, kChained, kGrown, kDrivenAgain}) {
        SCOPED_TRACE(kMomentNames[m]);
        EXPECT_NE(a[m - 1].value, a[m].value) << "the vehicles moved";
    }
    EXPECT_EQ(a[kStart].field, a[kLowered].field) << "lowered in the gap, where there is no field";
    EXPECT_NE(a[kLowered].field, a[kPloughed].field) << "the plough painted the field";
    EXPECT_NE(a[kChained].crops, a[kGrown].crops) << "the growth pass moved the crops on";
    EXPECT_EQ(a[kChained].cropCount, a[kGrown].cropCount);

    // The restart loads the farm from the save: the vehicles stand where the scene puts them and the
    // player is on foot again, but the field, the crops and the swaths are the saved ones.
    EXPECT_NE(a[kSaved].value, a[kRestarted].value);
    EXPECT_EQ(a[kRestarted].bodies, a[kStart].bodies);
    EXPECT_EQ(a[kSaved].field, a[kRestarted].field);
    EXPECT_EQ(a[kSaved].crops, a[kRestarted].crops);
    EXPECT_EQ(a[kSaved].cropCount, a[kRestarted].cropCount);
    EXPECT_EQ(a[kSaved].swaths, a[kRestarted].swaths);
}
