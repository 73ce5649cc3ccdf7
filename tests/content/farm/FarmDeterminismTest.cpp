// The same scripted minute of the farm, played twice in separate processes of the headless farm
// binary, must leave every rigid body in exactly the same pose: the `hash` command prints a hash of the
// bits of every body's position and rotation. Separate processes lay the heap out differently, so
// anything that orders work by address (or reads uninitialised state) shows up as a differing hash.
#include "FarmRun.h"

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

struct Hash {
    std::string value;
    int bodies;
};

std::vector<Hash> Hashes(const std::string& output) {
    std::vector<Hash> out;
    const std::regex line(R"(hash ([0-9a-f]{16}) bodies (\d+) frame \d+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1].str(), std::stoi((*it)[2].str())});
    return out;
}

} // namespace

TEST(FarmDeterminism, AScriptedMinutePlaysBitForBitTheSameInTwoProcesses) {
    TempFolder dir;
    const std::string script = dir.Write("minute.txt", kMinute);
    auto play = [&](const std::string& data) {
        return RunFarm("--headless --scene Farming --data-dir " + Quote(dir / data) + " --script " + Quote(script));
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
        EXPECT_GE(a[i].bodies, 2);  // both tractors at least
        EXPECT_EQ(a[i].bodies, b[i].bodies);
        EXPECT_EQ(a[i].value, b[i].value);
    }
    // The hash sees the driving: a frozen world would compare equal for the wrong reason.
    EXPECT_NE(a[0].value, a[1].value);
    EXPECT_NE(a[1].value, a[2].value);
}
