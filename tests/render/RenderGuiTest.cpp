// Opens a real window (under Xvfb in CI), renders the demo scene for 60 frames and checks the
// screenshot is a real picture: decodable, the window's size, and far from a single colour.
#include "content/demo/render/RenderDemo.h"
#include "platform/core/Driver.h"
#include "platform/core/World.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

using namespace engine;

TEST(RenderGui, DemoSceneScreenshotShowsAPicture) {
    if (std::getenv("FARM_GUI_SKIP")) GTEST_SKIP() << "xvfb-run is not available";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";

    World world;
    RenderOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    auto rs = RenderSystem::Create(o);
    ASSERT_NE(rs, nullptr) << "the window or the OpenGL ES 3 context could not be made";
    ASSERT_FALSE(rs->headless());
    world.AddSystem(rs.get());
    demo::BuildRenderDemo();
    ManualDriver driver(world, 1.0f / 60.0f);
    driver.Step(60);

    const FrameStats& stats = rs->lastFrameStats();
    EXPECT_GT(stats.drawCalls, 5);
    EXPECT_GT(stats.instances, 100);   // the instanced plants
    EXPECT_GT(stats.shadowDrawCalls, 0);

    const char* out = std::getenv("FARM_GUI_SCREENSHOT");
    const std::string path = out ? out : "render_demo.png";
    ASSERT_TRUE(rs->SaveScreenshot(path));

    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(bytes));
    EXPECT_EQ(shot.width(), rs->width());
    EXPECT_EQ(shot.height(), rs->height());

    // Count coarse colours: a blank or flat frame has one or two; the demo has sky, grass, soil, paint.
    std::set<uint32_t> colours;
    const uint8_t* p = shot.data32();
    for (int i = 0; i < shot.width() * shot.height(); ++i)
        colours.insert((p[i * 4] >> 4) << 8 | (p[i * 4 + 1] >> 4) << 4 | (p[i * 4 + 2] >> 4));
    EXPECT_GT(colours.size(), 20u) << "the screenshot is blank or nearly a single colour";

    world.RemoveSystem(rs.get());
    RenderSettings::Reset();
}
