// The real SDL window without a display: SDL's dummy video driver makes a window (no GL context) that
// carries the flags, title and icon a desktop would see, and whose window events we push.
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Logs size, focus and minimise notifications as short words in arrival order; other notifications
// are not overridden and leave no trace in the log.
struct Recorder : WindowListener {
    std::vector<std::string> log;
    void OnWindowResized(int w, int h) override {
        log.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OnWindowFocus(bool on) override { log.push_back(on ? "focus" : "blur"); }
    void OnWindowMinimized(bool on) override { log.push_back(on ? "minimized" : "restored"); }
};

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before SDL starts its video, because SDL picks the driver then; the last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.glContext = false;
        std::string error;
        window = Window::CreateSdl(o, &error);
        if (!window) GTEST_SKIP() << "no dummy window: " << error;
        // Pumped before the recorder joins, so start-up events cannot end up in its log.
        window->PumpEvents(); // what SDL queued at start-up
        window->AddListener(&recorder);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no window.
        if (window) window->RemoveListener(&recorder);
        window.reset();
    }
    // Assumes the fixture's window has SDL id 1. Push addresses its events to the same id, so the
    // two must stay in step.
    SDL_Window* sdl() const { return SDL_GetWindowFromID(1); }
    void Push(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = 1;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Window> window;
    Recorder recorder;
};

TEST_F(SdlWindowTest, IsResizableAndTitledAndTakesTheIcon) {
    ASSERT_NE(sdl(), nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl()) & SDL_WINDOW_RESIZABLE)
        << "a player may drag its edges at any time";
    EXPECT_STREQ(SDL_GetWindowTitle(sdl()), "Farm Days");
    EXPECT_EQ(window->title(), "Farm Days");
    // Four bytes a pixel.
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    EXPECT_TRUE(window->SetIcon(64, 64, pixels));
    EXPECT_EQ(window->iconWidth(), 64);
}

// Six events go in before a single pump and five notifications come out, because the second focus
// loss changes nothing.
TEST_F(SdlWindowTest, ResizeFocusAndMinimiseArriveAsChanges) {
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT_FOCUS_LOST); // again: no change
    Push(SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    Push(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 500);
    window->PumpEvents();
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"blur", "minimized", "restored", "focus", "size 800x500"}));
    // Nothing resized the SDL window itself, so these sizes come from the pushed event's data.
    EXPECT_EQ(window->width(), 800);
    EXPECT_EQ(window->height(), 500);
}

} // namespace
