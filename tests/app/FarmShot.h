#pragma once
// A farm screenshot test as data: a script that ends where the picture is taken, the screen regions
// where a colour must show (or must not), and a check of the dump taken with the picture. PlayShot runs
// it at noon in a 960x540 window and checks all three.
#include "FarmRun.h"
#include "WindowRun.h"

#include <functional>
#include <string>
#include <vector>

namespace farmtest {

// Whether one RGBA8 pixel shows the colour.
using ColourTest = std::function<bool(const uint8_t*)>;

inline const ColourTest kRedPaint = [](const uint8_t* c) { return c[0] > 110 && c[1] < 70 && c[2] < 60; };

struct Region {
    const char* what;
    double x0, y0, x1, y1; // share of the picture's width and height, from the top left
    const ColourTest* colour;
    double atLeast; // a share above it; negative: the colour below -atLeast (a control patch)
};

struct Shot {
    const char* name;
    std::string script; // ends where the picture is taken
    std::vector<Region> regions;
    std::function<void(const nlohmann::json&)> checkDump;
};

inline void PlayShot(const Shot& shot) {
    TempFolder dir;
    dir.Write("preferences.txt", "Hours=12\nMinutes=0\n");
    const std::string png = dir / (std::string(shot.name) + ".png");
    FarmResult r =
        PlayFarmInWindow(dir, shot.script + "screenshot " + png + "\ndump " + dir / "shot.json" + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    KeepScreenshot(png, std::string(shot.name) + ".png");
    Picture p;
    ASSERT_TRUE(DecodePng(png, p)) << r.output;
    ASSERT_EQ(p.width, 960);
    ASSERT_EQ(p.height, 540);
    EXPECT_GT(DistinctColours(p), 200u) << "a flat picture";
    for (const Region& region : shot.regions) {
        const double share = Share(p, region.x0, region.y0, region.x1, region.y1, *region.colour);
        if (region.atLeast >= 0)
            EXPECT_GT(share, region.atLeast) << "no " << region.what << " in view";
        else
            EXPECT_LT(share, -region.atLeast) << region.what;
    }
    const nlohmann::json dump = ReadJson(dir / "shot.json");
    ASSERT_TRUE(dump.is_object()) << r.output;
    shot.checkDump(dump);
}

} // namespace farmtest
