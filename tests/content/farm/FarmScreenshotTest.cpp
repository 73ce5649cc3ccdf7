// The farm in a real window under Xvfb: the player standing by the tractors, and the outdoor camera
// following the small tractor while it drives. Each picture must show the scene (sky above, ground
// below, not one flat colour) with the red tractor and its black tyres in the middle of the frame.
// Set FARM_KEEP_SCREENSHOTS to a folder to keep the pictures for a look.
#include "FarmRun.h"
#include "WindowRun.h"

#include <string>

using namespace farmtest;

namespace {

bool Red(const uint8_t* c) {
    return c[0] > 150 && c[1] < 80 && c[2] < 80;
}
bool Tyre(const uint8_t* c) {
    return c[0] < 45 && c[1] < 45 && c[2] < 45;
}
bool SkyBlue(const uint8_t* c) {
    return c[2] > 170 && c[2] > c[0] + 30;
}

class FarmScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    // Runs the script in a window and returns the decoded picture it saved as `name`.
    // At midday unless told otherwise: the sky is blue and the sun high whatever hour the farm opens at.
    Picture Shoot(const std::string& script, const std::string& name,
                  const std::string& clock = "Hours=12\nMinutes=0\n") {
        dir.Write("preferences.txt", clock);
        const std::string png = dir / name;
        FarmResult r = PlayFarmInWindow(dir, script + "screenshot " + png + "\n");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        KeepScreenshot(png, name);
        Picture p;
        EXPECT_TRUE(DecodePng(png, p)) << r.output;
        return p;
    }
    void ExpectScene(const Picture& p) {
        ASSERT_EQ(p.width, 960);
        ASSERT_EQ(p.height, 540);
        EXPECT_GT(DistinctColours(p), 200u) << "a flat picture";
        EXPECT_GT(Share(p, 0.2, 0.02, 0.8, 0.12, SkyBlue), 0.5) << "no sky at the top";
    }
    TempFolder dir;
};

TEST_F(FarmScreenshot, PlayerStandsByTheTractors) {
    // A few steps back from the small tractor, looking at both.
    Picture p = Shoot("frames 3\nplace Player -7 4.05 -8 38\nframes 40\n", "standing.png");
    ExpectScene(p);
    EXPECT_GT(Share(p, 0.4, 0.35, 0.65, 0.7, Red), 0.03) << "the red tractor is not in view";
    EXPECT_GT(Share(p, 0.4, 0.45, 0.75, 0.7, Tyre), 0.05) << "no tyres in view";
}

TEST_F(FarmScreenshot, OutdoorCameraFollowsTheDrivingTractor) {
    Picture p = Shoot("frames 3\ntap enterTractorButton\nslider accelerateSlider 1\nwait 3\n", "driving.png");
    ExpectScene(p);
    // The camera trails the tractor: its red body and black tyres sit in the middle of the frame.
    EXPECT_GT(Share(p, 0.35, 0.3, 0.65, 0.75, Red), 0.04) << "the tractor is not in the middle";
    EXPECT_GT(Share(p, 0.35, 0.45, 0.65, 0.75, Tyre), 0.04) << "no tyres in the middle";
}

// At night the sky above the farm is dark and the driven tractor's lamps light the ground ahead.
TEST_F(FarmScreenshot, NightDarkensTheSkyAndTheLampsLightTheWay) {
    Picture p = Shoot("frames 3\ntap enterTractorButton\nwait 1\n", "night.png", "Hours=23\nMinutes=0\n");
    ASSERT_EQ(p.width, 960);
    auto dark = [](const uint8_t* c) { return c[0] < 50 && c[1] < 50 && c[2] < 70; };
    auto lit = [](const uint8_t* c) { return c[0] > 50 && c[1] > 50 && c[2] > 50; };
    EXPECT_GT(Share(p, 0.2, 0.02, 0.8, 0.12, dark), 0.8) << "the sky is not dark";
    EXPECT_LT(Share(p, 0.2, 0.02, 0.8, 0.12, SkyBlue), 0.05) << "a day sky at night";
    // The ground either side of the tractor's cab, where its lamps throw their light, against the
    // ground nearer the camera, which no lamp reaches.
    EXPECT_GT(Share(p, 0.3, 0.35, 0.43, 0.48, lit), 0.05) << "no lamp light left of the tractor";
    EXPECT_GT(Share(p, 0.57, 0.35, 0.7, 0.48, lit), 0.05) << "no lamp light right of the tractor";
    EXPECT_LT(Share(p, 0.3, 0.75, 0.43, 0.88, lit), 0.02) << "the night ground is lit everywhere";
}

} // namespace
