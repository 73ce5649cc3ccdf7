// A window resize, told through the window interface, reaching everything that lays out against the
// screen: the renderer's sizes (the window's and the 3D target's at the render scale) and the canvas,
// whose corner-anchored controls stay in their corners.
#include "UiFixture.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/window/NullWindow.h"

using namespace engine;

namespace {

class WindowResize : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        render = RenderSystem::Create(RenderOptions{}, &window);
        ASSERT_NE(render, nullptr);
        joined = SystemRegistration(world, *render);
        QualitySettings::renderScale = 0.5f;
    }
    void TearDown() override {
        joined.Reset();
        render.reset();
        QualitySettings::Reset();
        UiFixture::TearDown();
    }
    NullWindow window{WindowOptions{}}; // 1280 x 720
    std::unique_ptr<RenderSystem> render;
    SystemRegistration joined;
};

TEST_F(WindowResize, TheRendererAndTheCanvasFollowEveryNewSize) {
    // A 200 x 100 control whose top-right corner is 20 canvas units in from the screen's.
    Image* corner = UIFactory::CreateImage(root, "corner", {1, 1}, {-20, -20}, {200, 100}, Color::white());
    corner->rectTransform()->pivot = {1, 1};
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1280, 720}, Case{800, 600}, Case{1920, 1080}, Case{333, 999}}) {
        const int before = render->width();
        window.RequestSize(c.w, c.h);
        EXPECT_EQ(render->width(), before) << "a resize arrives with the window's events";
        window.PumpEvents();
        Frame();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(render->width(), c.w);
        EXPECT_EQ(render->height(), c.h);
        EXPECT_EQ(render->renderWidth(), (c.w + 1) / 2) << "the 3D target at half the new size";
        EXPECT_EQ(render->renderHeight(), (c.h + 1) / 2);
        EXPECT_EQ(Screen::windowWidth(), c.w) << "the UI at the full window size";
        EXPECT_EQ(canvas->screenSize(), Vector2(float(c.w), float(c.h)));
        const Rect r = corner->rectTransform()->screenRect();
        const float k = canvas->scaleFactor();
        EXPECT_NEAR(r.xMax(), c.w - 20 * k, 0.01f);
        EXPECT_NEAR(r.yMax(), c.h - 20 * k, 0.01f);
        EXPECT_NEAR(r.width, 200 * k, 0.01f);
    }
}

} // namespace
