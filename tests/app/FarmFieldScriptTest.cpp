// Ploughing on the farm, end to end through the farm binary: the small tractor hitches the plough in
// the headland gap between fields 5 and 1, lowers it and drives 40 m north, over field 1's edge
// (z = -50) and onto the field. The dump's field section counts the ploughed texels, and lines of probes
// across the path read the field-state texture on the path and beside it.
#include "FarmRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace farmtest;
using nlohmann::json;

namespace {

const json kRed = json::array({1.0, 0.0, 0.0, 1.0});
const json kUnworked = json::array({0.4, 0.4, 0.4, 1.0});

// The plough's hitch end is to the north; the tractor backs onto it half a metre away, facing north,
// with the plough's work area in the gap between the fields (z -62 ... -50).
const char* const kHitchInTheGap = "frames 3\n"
                                   "tap enterTractorButton\n"
                                   "place Plough 50 4 -59 0\n"
                                   "place SmallTractor 50 4.05 -57 0\n"
                                   "wait 1.5\n"
                                   "tap attachButton\n"
                                   "wait 2\n"
                                   "tap workButton\n"
                                   "wait 3\n";
constexpr int kTraceDumps = 9; // one every 2 s of the drive
constexpr double kLineX0 = 44.0, kLineX1 = 60.0, kLineStep = 0.5;
const double kLines[] = {-40.0, -25.0}; // across the path on the field
constexpr double kGapLine = -55.0;      // across the path in the gap

class FarmField : public FarmScript {};

// The middle of the plough's work area (1.5 m wide, 0.45 ... 2.6 m behind the plough's origin) where it
// crossed world z, from the plough's dumped positions and headings.
double PathXAt(const std::vector<json>& trace, double z) {
    constexpr double kBehind = 1.525;
    double lastX = NAN, lastZ = NAN;
    for (const json& plough : trace) {
        const double yaw = plough["yaw"].get<double>() * M_PI / 180.0;
        const double x = plough["position"][0].get<double>() - kBehind * std::sin(yaw);
        const double cz = plough["position"][2].get<double>() - kBehind * std::cos(yaw);
        if (!std::isnan(lastZ) && lastZ <= z && z <= cz)
            return lastX + (x - lastX) * (z - lastZ) / (cz - lastZ);
        lastX = x;
        lastZ = cz;
    }
    return NAN;
}

TEST_F(FarmField, APloughedBandFollowsThePathOnTheFieldAndNowhereElse) {
    std::string script = "frames 2\n" + D("fresh") + kHitchInTheGap + D("lowered") + "keydown W\n";
    for (int i = 0; i < kTraceDumps; ++i)
        script += "wait 2\n" + D("trace" + std::to_string(i));
    script += "keyup W\nwait 1\n";
    std::vector<std::pair<double, double>> probes; // (x, z), in the order asked
    for (double z : kLines)
        for (double x = kLineX0; x <= kLineX1 + 1e-9; x += kLineStep)
            probes.emplace_back(x, z);
    for (double x = kLineX0; x <= kLineX1 + 1e-9; x += 1.0)
        probes.emplace_back(x, kGapLine);
    for (auto [x, z] : probes)
        script += "probe " + std::to_string(x) + " " + std::to_string(z) + "\n";
    script += D("driven");
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json fresh = Dump("fresh");
    ASSERT_TRUE(fresh.is_object()) << r.output;
    const json& terrain = fresh["field"]["terrain"];
    EXPECT_EQ(terrain["position"], json::array({-256.0, 0.0, -256.0}));
    EXPECT_EQ(terrain["size"][0], 512.0);
    EXPECT_EQ(terrain["size"][2], 512.0);
    EXPECT_EQ(terrain["alphamapResolution"], 1024);
    const long fieldTexels = fresh["field"]["fieldTexels"];
    EXPECT_GT(fieldTexels, 100000) << "five fields of about three hectares, a quarter square metre a texel";
    for (const char* layer : {"plow", "cultivator", "sow", "plantedRow"})
        EXPECT_EQ(fresh["field"]["painted"][layer], 0) << layer << ": a new game starts unworked";

    EXPECT_EQ(Named(Dump("lowered")["implements"], "Plough")["working"], true);
    EXPECT_EQ(Dump("lowered")["field"]["painted"]["plow"], 0) << "lowered in the gap: no field there";

    std::vector<json> trace;
    for (int i = 0; i < kTraceDumps; ++i)
        trace.push_back(Named(Dump("trace" + std::to_string(i))["implements"], "Plough"));
    const json driven = Dump("driven");
    ASSERT_TRUE(driven.is_object()) << r.output;
    const json& tractor = Named(driven["vehicles"], "SmallTractor");
    const double endZ = tractor["position"][2];
    EXPECT_GT(endZ, -57.0 + 35.0) << "about 40 m driven";
    EXPECT_EQ(Named(driven["implements"], "Plough")["working"], true);
    EXPECT_EQ(driven["field"]["fieldTexels"], fieldTexels) << "painting keeps the field mask";

    // A band three texels wide (the plough works 1.5 m) from the field's edge to where the plough is,
    // about 4 m behind the tractor.
    const long plow = driven["field"]["painted"]["plow"];
    const double onField = endZ - 4.0 + 50.0;
    EXPECT_GT(plow, static_cast<long>(2.0 * onField / 0.5)) << onField << " m on the field";
    EXPECT_LT(plow, static_cast<long>(5.0 * onField / 0.5)) << onField << " m on the field";
    EXPECT_EQ(driven["field"]["painted"]["cultivator"], 0);

    const json& answers = driven["field"]["probes"];
    ASSERT_EQ(answers.size(), probes.size());
    for (size_t i = 0; i < probes.size(); ++i) {
        const json& a = answers[i];
        SCOPED_TRACE(a.dump());
        EXPECT_NEAR(a["point"][0].get<double>(), probes[i].first, 1e-3);
        EXPECT_NEAR(a["point"][2].get<double>(), probes[i].second, 1e-3);
        EXPECT_NEAR(a["point"][1].get<double>(), 4.0, 0.05) << "on the level ground";
        // The texel the game reads for the point: the nearest texel corner counted from the terrain's.
        EXPECT_EQ(a["texel"][0], static_cast<int>(std::nearbyint((probes[i].first + 256.0) * 2.0)));
        EXPECT_EQ(a["texel"][1], static_cast<int>(std::nearbyint((probes[i].second + 256.0) * 2.0)));
        EXPECT_TRUE(a["crop"].is_null());
        EXPECT_TRUE(a["swath"].is_null());
    }

    // On each line across the field the red probes are one run as wide as the plough, on the path;
    // everything else on the line is unworked field.
    size_t k = 0;
    for (double z : kLines) {
        SCOPED_TRACE("line z = " + std::to_string(z));
        const double pathX = PathXAt(trace, z);
        ASSERT_FALSE(std::isnan(pathX)) << "the plough crossed the line while traced";
        std::vector<double> red;
        for (double x = kLineX0; x <= kLineX1 + 1e-9; x += kLineStep, ++k) {
            const json& state = answers[k]["state"];
            if (state == kRed) {
                red.push_back(x);
                EXPECT_EQ(answers[k]["heading"], 0.0) << "worked heading north, snapped";
            } else {
                EXPECT_EQ(state, kUnworked) << x;
            }
        }
        ASSERT_GE(red.size(), 2u) << "path at x = " << pathX;
        EXPECT_LE(red.size(), 4u);
        EXPECT_NEAR(red.back() - red.front(), kLineStep * (red.size() - 1), 1e-6) << "one run, no gaps";
        EXPECT_NEAR((red.front() + red.back()) / 2.0, pathX, 0.75) << "on the path";
    }
    // In the gap the plough passed over ground outside the field mask: nothing painted there.
    for (; k < answers.size(); ++k) {
        const json& state = answers[k]["state"];
        EXPECT_LE(state[3].get<double>(), 0.5) << answers[k]["point"];
        EXPECT_NE(state[0], 1.0) << answers[k]["point"];
    }
}

// The saved field-state image read back by an independent decoder: one JSON line from the checker.
json CheckFieldPng(const std::string& png, int x0, int x1, int z0, int z1) {
    const std::string cmd = std::string("python3 ") + FIELD_PNG_CHECK + " " + Quote(png) + " " +
                            std::to_string(x0) + " " + std::to_string(x1) + " " + std::to_string(z0) + " " +
                            std::to_string(z1);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return json::parse(out, nullptr, false);
}

// Ploughed, saved through the pause menu, quit; the image on disk shows the band and only the band, and
// the next start ploughs on from it.
TEST_F(FarmField, ThePloughedBandIsSavedAndComesBackAfterARestart) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
    std::string script = "frames 2\n" + std::string(kHitchInTheGap) + "keydown W\nwait 12\nkeyup W\nwait 1\n";
    script += "probe 50 -40\nprobe 56 -40\n" + D("before") + "key Escape\ntap saveButton\nframes 2\nquit\n";
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json before = Dump("before");
    ASSERT_TRUE(before.is_object()) << r.output;
    const long plow = before["field"]["painted"]["plow"];
    ASSERT_GT(plow, 40) << "ploughed on the field";
    EXPECT_EQ(before["field"]["probes"][0]["state"], kRed) << "on the path";
    EXPECT_EQ(before["field"]["probes"][1]["state"], kUnworked) << "beside it";

    // The path runs north at x = 50 (texel 612) from the field's edge at z = -50 (texel 412): a box a
    // few texels either side of it holds every red texel.
    const std::string png = dir / "FarmingBaseTerrain.png";
    ASSERT_TRUE(std::filesystem::exists(png)) << r.output;
    const json found = CheckFieldPng(png, 606, 618, 410, 520);
    ASSERT_TRUE(found.is_object() && !found.contains("error")) << found.dump();
    EXPECT_EQ(found["width"], 1024);
    EXPECT_EQ(found["height"], 1024);
    EXPECT_EQ(found["red"], plow) << "the image holds what the game counted";
    EXPECT_EQ(found["outside"], 0) << "a band along the path and nothing elsewhere";
    EXPECT_EQ(found["offMask"], 0) << "no paint off the field mask";
    EXPECT_EQ(found["field"], before["field"]["fieldTexels"]);

    FarmResult again =
        Play("frames 3\nprobe 50 -40\nprobe 56 -40\n" + D("restarted") + "quit\n", "again.txt");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const json restarted = Dump("restarted");
    ASSERT_TRUE(restarted.is_object()) << again.output;
    EXPECT_EQ(restarted["field"]["painted"]["plow"], plow) << "the band survives the restart";
    EXPECT_EQ(restarted["field"]["probes"][0]["state"], kRed);
    EXPECT_EQ(restarted["field"]["probes"][1]["state"], kUnworked);
}

} // namespace
