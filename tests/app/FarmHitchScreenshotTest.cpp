// Hitched machines on the farm photographed under Xvfb: the two-trailer chain seen broadside from the
// large tractor, the half-full second trailer's load cut flat inside its box, and the combine with its
// grain header coupled, seen from the forage harvester. Each picture must hold more than a flat colour,
// and the machine's paint (or the load's) must show where the camera puts it.
#include "FarmShot.h"

#include <string>
#include <vector>

using namespace farmtest;
using nlohmann::json;

namespace {

const ColourTest kGreenPaint = [](const uint8_t* c) {
    return c[1] > c[0] + 15 && c[1] > c[2] + 10 && c[1] > 40;
};
// The grain's bright straw yellow, as the sun lights the flat top of the load; the field's soil is a
// darker tan (about 190, 158, 102).
const ColourTest kGrain = [](const uint8_t* c) { return c[0] > 225 && c[1] > 200 && c[1] > c[2] + 60; };

std::vector<Shot> Shots() {
    return {
        {"chain",
         // The chain coupled on the field as in the drive test, then the large tractor parked 14 m to
         // its west, facing it.
         "frames 3\n"
         "tap enterTractorButton\n"
         "place SmallTractor 40 4.05 -30 0\n"
         "place TippingTrailer 40 4 -34.4 0\n"
         "place SecondTrailer 40 4 -40.8 0\n"
         "wait 0.6\n"
         "tap attachButton\n"
         "wait 0.8\n"
         "tap attachButton\n"
         "wait 0.6\n"
         "tap changeTractorButton\n"
         "frames 2\n"
         "place LargeTractor 26 4.05 -35 90\n"
         "wait 0.5\n",
         {{"the tipping trailer's red box", 0.46, 0.32, 0.57, 0.37, &kRedPaint, 0.3},
          {"the second trailer's green box", 0.61, 0.33, 0.70, 0.37, &kGreenPaint, 0.3}},
         [](const json& d) {
             EXPECT_EQ(Named(d["vehicles"], "SmallTractor")["hitched"],
                       json::array({"TippingTrailer", "SecondTrailer"}));
         }},
        {"load",
         // The half-full second trailer ahead and to the right of the combine, seen from its high
         // camera: the load's flat cap inside the box.
         std::string(kIntoTheCombine) + "place CombineHarvester 50 4 -30 0\n"
                                        "place SecondTrailer 53.8 4 -25 0\n"
                                        "wait 1\n",
         {{"the grain inside the box", 0.58, 0.43, 0.64, 0.48, &kGrain, 0.3},
          {"the green box round it", 0.575, 0.41, 0.655, 0.54, &kGreenPaint, 0.1},
          // The soil beside the trailer, to tell the load from the field.
          {"grain-coloured soil", 0.70, 0.45, 0.80, 0.55, &kGrain, -0.05}},
         [](const json& d) {
             const json& trailer = Named(d["implements"], "SecondTrailer");
             EXPECT_EQ(trailer["fill"].get<double>() * 2.0, trailer["fillCapacity"].get<double>());
         }},
        {"combine",
         // The combine couples the grain header on the field; the forage harvester looks at both from
         // the side.
         std::string(kIntoTheCombine) + "place CombineHarvester 50 4 -10 0\n"
                                        "place GrainHeader 50 4 -6.5 0\n"
                                        "wait 0.6\n"
                                        "tap attachButton\n"
                                        "wait 1\n"
                                        "tap changeTractorButton\n"
                                        "frames 2\n"
                                        "place ForageHarvester 36 4 -8 90\n"
                                        "wait 0.5\n",
         {{"the combine's red body", 0.52, 0.28, 0.62, 0.38, &kRedPaint, 0.2},
          {"the header's red reel left of it", 0.43, 0.33, 0.47, 0.41, &kRedPaint, 0.1}},
         [](const json& d) {
             EXPECT_EQ(Named(d["vehicles"], "CombineHarvester")["hitched"], json::array({"GrainHeader"}));
             EXPECT_EQ(Named(d["implements"], "GrainHeader")["attachedTo"], "CombineHarvester");
         }},
    };
}

class FarmHitchScreenshot : public ::testing::TestWithParam<int> {};

// One farm run a picture, so the three can run side by side.
TEST_P(FarmHitchScreenshot, ShowsTheMachine) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    PlayShot(Shots()[size_t(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Hitched, FarmHitchScreenshot, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Shots()[size_t(info.param)].name);
                         });

} // namespace
