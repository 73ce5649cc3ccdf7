// The main menu and a mission's dialogue in a real window under Xvfb, in English and Turkish, at 16:9
// and in a 4:3 window: the farm shows to the right of the menu card (sky at the top, the red barn), the
// card with its yellow title on the left, and in a mission the dialogue card across the foot.
// Set FARM_KEEP_SCREENSHOTS to a folder to keep the pictures for a look.
#include "FarmRun.h"
#include "WindowRun.h"

#include <string>

using namespace farmtest;

namespace {

// A screen large enough for the 4:3 window.
const char* const kBigXvfb =
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1920x1080x24'";

bool Dark(const uint8_t* c) {
    return c[0] < 70 && c[1] < 70 && c[2] < 70;
}
bool BarnRed(const uint8_t* c) {
    return c[0] > 150 && c[1] < 90 && c[2] < 80;
}
bool TitleYellow(const uint8_t* c) {
    return c[0] > 200 && c[1] > 170 && c[2] < 140;
}
bool Bright(const uint8_t* c) {
    return c[0] > 150 && c[1] > 120;
}

class MenuScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    Picture Shoot(const std::string& script, const std::string& name, const std::string& options) {
        const std::string png = dir / name;
        std::string path = dir.Write("shot.txt", script + "screenshot " + png + "\n");
        FarmResult r = RunFarm(
            options + " --data-dir " + Quote(dir.path().string()) + " --script " + Quote(path), kBigXvfb);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        KeepScreenshot(png, name);
        Picture p;
        EXPECT_TRUE(DecodePng(png, p)) << r.output;
        return p;
    }
    static void ExpectNotFlat(const Picture& p) { EXPECT_GT(DistinctColours(p), 200u) << "a flat picture"; }
    TempFolder dir;
};

TEST_F(MenuScreenshot, TheMenuShowsItsCardBeforeTheFarmInBothLanguagesAndShapes) {
    struct Case {
        const char* lang;
        int width, height;
    };
    for (const Case& c : {Case{"en", 1280, 720}, Case{"tr", 1280, 720}, Case{"tr", 1280, 960}}) {
        const std::string name = std::string("menu-") + c.lang + "-" + std::to_string(c.height) + ".png";
        SCOPED_TRACE(name);
        Picture p = Shoot("frames 20\n", name,
                          "--lang " + std::string(c.lang) + " --size " + std::to_string(c.width) + "x" +
                              std::to_string(c.height));
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);
        ExpectNotFlat(p);
        // The card spans the left third; its title sits in its top part.
        const double cardTop = 0.5 - 430.0 / 1080.0 * (c.height == 720 ? 1.0 : 0.866);
        EXPECT_GT(Share(p, 0.08, 0.5, 0.33, 0.9, Dark), 0.3) << "no dark card on the left";
        EXPECT_GT(Share(p, 0.06, cardTop, 0.36, cardTop + 0.15, TitleYellow), 0.03) << "no title";
        EXPECT_GT(Share(p, 0.4, 0.0, 1.0, 0.2, Bright), 0.5) << "no evening sky above the farm";
        EXPECT_GT(Share(p, 0.4, 0.3, 0.8, 0.6, BarnRed), 0.05) << "the barn is not in view";
    }
}

TEST_F(MenuScreenshot, AMissionOpensWithItsDialogueAcrossTheFoot) {
    Picture p = Shoot("frames 2\ntap missionsButton\nframes 1\ntap mission1Button\nwait 2\n",
                      "mission-dialogue.png", "--size 1280x720");
    ASSERT_EQ(p.width, 1280);
    ExpectNotFlat(p);
    EXPECT_GT(Share(p, 0.2, 0.72, 0.65, 0.94, Dark), 0.6) << "no dialogue card at the foot";
}

} // namespace
