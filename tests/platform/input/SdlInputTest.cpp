// Desktop input through the real SDL window, without a display: SDL's dummy video driver gives a window
// (without a GL context) whose events we push; the window translates them and input reads them.
#include "InputFixture.h"
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

// Each test pushes raw SDL events onto SDL's queue, runs Frame() so that the input system pumps
// them through the window, and then reads the static Input. An event has no effect before that
// frame, so an expectation placed ahead of Frame() would see the old state.
class SdlInput : public inputtest::InputWorld {
protected:
    void SetUp() override {
        // SDL reads this variable when its video subsystem starts, so it has to be set before
        // CreateSdl. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // 640 x 360; the dummy driver's drawable is the same size (density is WindowToPixels' business).
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.glContext = false;
        std::string error;
        window = Window::CreateSdl(o, &error);
        // A skip leaves SetUp here and the test body does not run, but gtest still calls TearDown,
        // which therefore has to cope with a null window and an empty registration.
        if (!window) GTEST_SKIP() << "no dummy window: " << error;
        InputWorld::SetUp();
        input.SetWindow(window.get());
        inputJoined = SystemRegistration(world, input);
        Frame(); // drain whatever SDL queued at start-up
    }
    void TearDown() override {
        // Undone from the outside in: the input leaves the world, then lets go of the window, and
        // the window is destroyed last, so the input never holds a pointer to a dead window.
        inputJoined.Reset();
        input.SetWindow(nullptr);
        InputWorld::TearDown();
        window.reset();
    }
    uint32_t windowId() const { return 1; }
    // Coordinates are SDL's, with y growing downwards. Passing SDL_TOUCH_MOUSEID as which marks
    // the event as one SDL made up from a touch.
    void Mouse(uint32_t type, int x, int y, uint32_t which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId();
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId();
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // x and y are fractions of the window, not pixels: 0.25 of a width of 640 is pixel 160.
    void Finger(uint32_t type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void KeyEvent(uint32_t type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
    SystemRegistration inputJoined;
};

TEST_F(SdlInput, MouseIsFingerZeroInGamePixelsWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(0)->position, Vector2(100, 300)); // y flipped
    Mouse(SDL_MOUSEMOTION, 110, 50);
    Frame();
    EXPECT_EQ(Find(0)->phase, TouchPhase::Moved);
    // In SDL's terms y went from 60 to 50, which is upwards. Flipped, that is 300 to 310, so both
    // parts of the delta are +10.
    EXPECT_EQ(Find(0)->deltaPosition, Vector2(10, 10));
    Mouse(SDL_MOUSEBUTTONUP, 110, 50);
    Frame();
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
}

TEST_F(SdlInput, HoverWithoutAButtonIsNoTouch) {
    Mouse(SDL_MOUSEMOTION, 10, 10);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInput, TouchScreenFingersGetTheirOwnIdsAndTheirMouseEchoesAreIgnored) {
    Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 160, 180, SDL_TOUCH_MOUSEID); // SDL's synthetic mouse for the same touch
    Finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 0 belongs to the mouse. Had the echo been taken for a real button, it would show up
    // here as a third touch.
    EXPECT_EQ(Find(0), nullptr);
    ASSERT_NE(Find(1), nullptr);
    ASSERT_NE(Find(2), nullptr);
    EXPECT_EQ(Find(1)->position, Vector2(160, 180));
    // 0.75 * 640 is 480, and 0.25 * 360 is 90 from the top, which is 270 from the bottom.
    EXPECT_EQ(Find(2)->position, Vector2(480, 270));
    Finger(SDL_FINGERUP, 987654321, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    // The ended touch is still reported in its last frame. One more frame clears it before the
    // next finger lands.
    Frame();
    // A new touch reuses the freed id, so ids stay small.
    Finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f);
    Frame();
    EXPECT_NE(Find(1), nullptr);
    // Finger 42 has sent nothing since it landed, yet it keeps id 2 and stays down until its own
    // up event.
    EXPECT_EQ(Find(2)->phase, TouchPhase::Stationary);
}

TEST_F(SdlInput, KeysArriveBySdlNameAndRepeatsAreDropped) {
    KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    KeyEvent(SDL_KEYDOWN, SDLK_UP);
    Frame();
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKeyDown("Up"));
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_UP;
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    KeyEvent(SDL_KEYDOWN, SDLK_w);
    Frame();
    // GetKeyDown holds for the frame of the press alone, so a repeat that got through would make
    // it true again. GetKey shows that the key still counts as held.
    EXPECT_FALSE(Input::GetKeyDown("Up"));
    EXPECT_TRUE(Input::GetKey("Up"));
    EXPECT_TRUE(Input::GetKeyDown("W"));
    KeyEvent(SDL_KEYUP, SDLK_UP);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("Up"));
}

TEST_F(SdlInput, WindowCloseAndResizeReachTheApp) {
    struct SizeWatch : WindowListener {
        int w = 0, h = 0;
        void OnWindowResized(int nw, int nh) override {
            w = nw;
            h = nh;
        }
    } watch;
    window->AddListener(&watch);
    SDL_Event r{};
    r.type = SDL_WINDOWEVENT;
    r.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    r.window.windowID = windowId();
    r.window.data1 = 800;
    r.window.data2 = 600;
    SDL_PushEvent(&r);
    Frame();
    EXPECT_EQ(watch.w, 800);
    EXPECT_EQ(watch.h, 600);
    EXPECT_EQ(window->width(), 800);
    // The listener lives on this test's stack while the window lasts until TearDown, so it has to
    // be removed before the test returns.
    window->RemoveListener(&watch);
    EXPECT_FALSE(input.quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    Frame();
    // The request is kept by the input and also handed on to the world it is registered with.
    EXPECT_TRUE(input.quitRequested());
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(SdlInput, LosingFocusWhileTheButtonIsHeldLiftsTheFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    f.window.windowID = windowId();
    // No button-up is ever pushed; the loss of focus alone has to end the touch.
    SDL_PushEvent(&f);
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
}

TEST_F(SdlInput, PumpingCanBeSwitchedOff) {
    input.SetPumpEvents(false);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
