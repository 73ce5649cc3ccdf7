// Input fed by a window: the null window stands in for the real one, so these run anywhere.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "InputFixture.h"
#include "platform/window/NullWindow.h"

using namespace engine;

namespace {

// Keeps the whole history of pause calls rather than the last value, so a call made twice shows up
// as a wrong list.
struct PauseWatch : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Events are queued on the null window and reach the input at the next Frame(). Positions are
// already in game pixels with y up, so unlike in the SDL tests they come out as they went in.
class WindowInput : public inputtest::InputWorld {
protected:
    void SetUp() override {
        InputWorld::SetUp();
        input.SetWindow(&window);
        world.AddSystem(&input);
    }
    void TearDown() override {
        // The world was given a plain pointer to the input. The input is declared after the world
        // and so is destroyed first, which is why it has to be taken out here.
        world.RemoveSystem(&input);
        InputWorld::TearDown();
    }
    void Pointer(WindowEvent::Kind k, WindowEvent::Device d, int64_t id, Vector2 p) {
        window.QueueInput(WindowEvent::Pointer(k, d, id, p));
    }
    NullWindow window{WindowOptions{}};
};

using K = WindowEvent::Kind;
using D = WindowEvent::Device;

TEST_F(WindowInput, TheMouseIsFingerZeroOnlyWhileItsButtonIsHeld) {
    Pointer(K::PointerMove, D::Mouse, 0, {5, 5}); // hover
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Pointer(K::PointerDown, D::Mouse, 0, {100, 200});
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(0)->position, Vector2(100, 200));
    // The release lands where the button came up, even without a move event before it.
    Pointer(K::PointerUp, D::Mouse, 0, {130, 190});
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(0)->position, Vector2(130, 190));
    Pointer(K::PointerUp, D::Mouse, 0, {1, 1}); // an up without a down: nothing
    // Two frames give the Ended touch time to go and let anything the stray up might have started
    // show itself.
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInput, TouchFingersGetSmallIdsFromOneThatAreReused) {
    // This id needs more than 32 bits; cut down to 32 it would become 0.
    Pointer(K::PointerDown, D::Touch, 1LL << 40, {10, 10});
    Pointer(K::PointerDown, D::Touch, 7, {20, 20});
    Frame();
    ASSERT_NE(Find(1), nullptr);
    ASSERT_NE(Find(2), nullptr);
    Pointer(K::PointerUp, D::Touch, 1LL << 40, {12, 10});
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    Pointer(K::PointerDown, D::Touch, 99, {30, 30});
    Frame();
    ASSERT_NE(Find(1), nullptr);
    // Finger 99 lands in the frame right after the Ended one and already gets id 1, while finger 7
    // still holds id 2.
    EXPECT_EQ(Find(1)->position, Vector2(30, 30));
}

TEST_F(WindowInput, KeysFromTheWindowAreKeysToTheGame) {
    window.QueueInput(WindowEvent::Key(true, "Escape"));
    Frame();
    EXPECT_TRUE(Input::backKeyDown());
    window.QueueInput(WindowEvent::Key(false, "Escape"));
    Frame();
    // Sent as "Escape" and asked for as "escape": the case of a key name does not matter.
    EXPECT_TRUE(Input::GetKeyUp("escape"));
}

TEST_F(WindowInput, LosingFocusLiftsTheHeldMouseButLeavesTouchesAlone) {
    Pointer(K::PointerDown, D::Mouse, 0, {100, 100});
    Pointer(K::PointerDown, D::Touch, 5, {50, 50});
    Frame();
    window.QueueFocus(false);
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    ASSERT_NE(Find(1), nullptr);
    // The touch sent no event in this frame, so Stationary means that it is still down and was not
    // moved by the focus change.
    EXPECT_EQ(Find(1)->phase, TouchPhase::Stationary);
}

TEST_F(WindowInput, MinimisingPausesTheApplicationAndClosingQuits) {
    auto* watch = GameObject::Create("watch")->AddComponent<PauseWatch>();
    std::vector<bool> forwarded;
    input.onPause = [&](bool p) { forwarded.push_back(p); };
    // A plain frame makes no pause call, so the lists below hold just what the two minimise events
    // caused.
    Frame();
    window.QueueMinimized(true);
    Frame();
    window.QueueMinimized(false);
    Frame();
    EXPECT_EQ(watch->calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(forwarded, (std::vector<bool>{true, false}));
    EXPECT_FALSE(world.quitRequested());
    window.QueueCloseRequest();
    Frame();
    EXPECT_TRUE(input.quitRequested());
    EXPECT_TRUE(world.quitRequested());
}

// The game counts as away while the window is unfocused or minimised, and it is told only when
// that combined answer changes. After minimise and focus loss, restoring clears one of the two
// reasons; the pause ends with the focus gain that clears the other.
TEST_F(WindowInput, LeavingTheWindowPausesOnceWhateverMixOfFocusAndMinimiseSaysSo) {
    auto* watch = GameObject::Create("watch")->AddComponent<PauseWatch>();
    Frame();
    // isFocus picks the event to send, so in each row just one of focus and minimize is used and
    // the other is filler.
    struct Step {
        const char* what;
        bool focus, minimize;
        bool isFocus;
        std::vector<bool> expected;
    };
    // Each row applies one window event and says what the game has heard so far.
    const Step steps[] = {
        {"focus lost: another window in front", false, false, true, {true}},
        {"focus back", true, false, true, {true, false}},
        {"minimised: pauses", false, true, false, {true, false, true}},
        {"the focus goes with it: still one pause", false, true, true, {true, false, true}},
        {"restored but not yet focused: still away", false, false, false, {true, false, true}},
        {"focused again: back", true, false, true, {true, false, true, false}},
        {"a second focus gain is no change", true, false, true, {true, false, true, false}},
    };
    // The rows build on each other: window state and call history carry over, so their order
    // matters and a new row has to continue from the one before it.
    for (const Step& s : steps) {
        if (s.isFocus)
            window.QueueFocus(s.focus);
        else
            window.QueueMinimized(s.minimize);
        Frame();
        EXPECT_EQ(watch->calls, s.expected) << s.what;
        // The last call made has to agree with the current state. back() needs a non-empty list,
        // so each row must expect at least one call.
        EXPECT_EQ(input.applicationPaused(), s.expected.back()) << s.what;
    }
}

TEST_F(WindowInput, AScriptedRunCanIgnoreFocusButNotMinimise) {
    auto* watch = GameObject::Create("watch")->AddComponent<PauseWatch>();
    input.SetPauseOnFocusLoss(false);
    Frame();
    window.QueueFocus(false);
    Frame();
    EXPECT_TRUE(watch->calls.empty());
    window.QueueMinimized(true);
    // Focus is still lost from before and does not count here, so restoring the window is enough
    // to resume.
    Frame();
    window.QueueMinimized(false);
    Frame();
    EXPECT_EQ(watch->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowInput, NothingIsReadWhilePumpingIsOffOrAfterTheWindowIsDetached) {
    input.SetPumpEvents(false);
    Pointer(K::PointerDown, D::Mouse, 0, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    input.SetPumpEvents(true);
    // The window is detached before a frame runs with pumping back on, so the press queued above
    // has no way in.
    input.SetWindow(nullptr);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
