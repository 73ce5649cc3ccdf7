// The store photographed under Xvfb: the small tractor on the turning stand in its red, then stepped on
// to its blue, seen through the store's camera with the panel beside it; and the farm's gate standing
// open while a tractor passes through it. Each picture must hold more than a flat colour, and the paint
// must show where the camera puts the tractor.
#include "FarmShot.h"

#include <string>
#include <vector>

using namespace farmtest;
using nlohmann::json;

namespace {

const ColourTest kBluePaint = [](const uint8_t* c) {
    return c[2] > 90 && c[2] > c[0] + 45 && c[2] > c[1] + 20;
};

// The stand with its preview stands left of the middle; the panel's column takes the right third.
constexpr double kStandX0 = 0.3, kStandY0 = 0.35, kStandX1 = 0.62, kStandY1 = 0.68;

std::vector<Shot> Shots() {
    return {
        {"store_red",
         "frames 2\ntap storeButton\nframes 2\ntap vehiclesButton\nwait 1\n",
         {{"the red tractor on the stand", kStandX0, kStandY0, kStandX1, kStandY1, &kRedPaint, 0.03},
          {"blue paint", kStandX0, kStandY0, kStandX1, kStandY1, &kBluePaint, -0.01}},
         [](const json& d) {
             EXPECT_EQ(d["store"]["preview"], "SmallTractor");
             EXPECT_EQ(d["store"]["color"], 0);
         }},
        {"store_blue",
         "frames 2\ntap storeButton\nframes 2\ntap vehiclesButton\nframes 2\ntap colorNextButton\nframes 2\n"
         "tap colorNextButton\nwait 2\n",
         {{"the blue tractor on the stand", kStandX0, kStandY0, kStandX1, kStandY1, &kBluePaint, 0.05},
          {"red paint", kStandX0, kStandY0, kStandX1, kStandY1, &kRedPaint, -0.01}},
         [](const json& d) {
             EXPECT_EQ(d["store"]["preview"], "SmallTractor");
             EXPECT_EQ(d["store"]["color"], 2);
             EXPECT_EQ(d["ui"]["colorConfigIcon"]["color"], json::array({0.12, 0.28, 0.62, 1.0}));
         }},
        {"gate_open",
         // The small tractor down the lane at full throttle, seen from behind as its nose reaches the
         // open gate.
         "frames 2\ntap enterTractorButton\nframes 5\nplace SmallTractor 10 4.3 0 90\nframes 30\nkeydown "
         "W\nwait 4.6\n",
         {{"the red tractor in the middle", 0.38, 0.3, 0.62, 0.6, &kRedPaint, 0.08}},
         [](const json& d) {
             ASSERT_EQ(d["gates"].size(), 1u);
             EXPECT_TRUE(d["gates"][0]["isOpen"].get<bool>());
             const double x = Named(d["vehicles"], "SmallTractor")["position"][0].get<double>();
             EXPECT_GT(x, 29.7 - 6.0);
             EXPECT_LT(x, 29.7 + 3.0);
         }},
    };
}

class StoreScreenshot : public ::testing::TestWithParam<int> {};

TEST_P(StoreScreenshot, ShowsIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    PlayShot(Shots()[size_t(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreScreenshot, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Shots()[size_t(info.param)].name);
                         });

} // namespace
