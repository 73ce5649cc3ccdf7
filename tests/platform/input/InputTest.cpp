/*
 * Injects touches and keys directly into Input and checks what the game would read frame by frame.
 * An injected event waits until the next Frame(), where the registered InputSystem turns it into a
 * touch phase or a key edge. When one finger or key gets two edges in a frame, the second is held
 * back a frame so that the game sees both. Began, Ended and key edges last for one frame.
 */
#include "InputFixture.h"

using namespace engine;

namespace {

class InputFixture : public inputtest::InputWorld {
protected:
    // The base class owns world and input, so they are constructed before this registration and
    // destroyed after it.
    SystemRegistration inputJoined{world, input};
};

TEST_F(InputFixture, FingerGoesThroughEveryPhaseWithDeltasSinceTheLastFrame) {
    Input::InjectFingerDown(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0) << "injection takes effect on the next frame";
    Frame();
    ASSERT_NE(Find(3), nullptr);
    EXPECT_EQ(Find(3)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(3)->deltaPosition, Vector2(0, 0));

    Input::InjectFingerMove(3, {110, 190});
    Input::InjectFingerMove(3, {130, 180}); // two moves in one frame add up
    Frame();
    EXPECT_EQ(Find(3)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(3)->position, Vector2(130, 180));
    // Measured from the last frame's (100, 200), not from the first move, which would give (20,
    // -10).
    EXPECT_EQ(Find(3)->deltaPosition, Vector2(30, -20));

    Frame();
    EXPECT_EQ(Find(3)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Find(3)->deltaPosition, Vector2(0, 0));

    Input::InjectFingerUp(3);
    Frame();
    EXPECT_EQ(Find(3)->phase, TouchPhase::Ended);
    // The release carries no position, so the last known one stays.
    EXPECT_EQ(Find(3)->position, Vector2(130, 180));

    Frame();
    EXPECT_EQ(Find(3), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, DownAndUpInOneFrameStillShowTheTouchForAFrame) {
    // A quick click delivers both edges before the game looks: neither may be lost.
    Input::InjectFingerDown(0, {5, 5});
    Input::InjectFingerUp(0);
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Find(0), nullptr);
}

TEST_F(InputFixture, UpThenDownOfTheSameFingerInOneFrameAreTwoTouches) {
    Input::InjectFingerDown(1, {0, 0});
    Frame();
    Input::InjectFingerUp(1);
    // A finger shows one phase per frame, so the old touch ends first and the new press waits for
    // the next frame instead of replacing it.
    Input::InjectFingerDown(1, {50, 50});
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    Frame();
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(1)->position, Vector2(50, 50));
}

TEST_F(InputFixture, MoveBackToTheSameSpotIsStationaryAndMoveWithoutPressIsNoTouch) {
    Input::InjectFingerMove(9, {1, 1}); // hover: no finger down
    Input::InjectFingerDown(2, {10, 10});
    Frame();
    EXPECT_EQ(Find(9), nullptr);
    Input::InjectFingerMove(2, {20, 20});
    // Only positions at frame ends are compared: 10 to 20 and back to 10 is no movement.
    Input::InjectFingerMove(2, {10, 10});
    Frame();
    EXPECT_EQ(Find(2)->phase, TouchPhase::Stationary);
}

TEST_F(InputFixture, FingersKeepTheirOrderOfArrival) {
    Input::InjectFingerDown(5, {0, 0});
    Frame();
    Input::InjectFingerDown(2, {0, 0});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The index follows arrival, not the id, so finger 5 stays ahead of finger 2.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // An index outside the list is no error: it gives a placeholder touch with phase Canceled and
    // finger id -1.
    EXPECT_EQ(Input::GetTouch(7).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
    EXPECT_TRUE(Input::IsFingerDown(5));
    EXPECT_FALSE(Input::IsFingerDown(4));
}

TEST_F(InputFixture, KeysHaveEdgesAndAreCaseInsensitive) {
    Input::InjectKey("Escape", true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("ESCAPE"));
    // The back key follows the down edge of Escape, so it is true for one frame even while the key
    // stays held.
    EXPECT_TRUE(Input::backKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKey("Escape"));
    Input::InjectKey("Escape", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("Escape"));
}

TEST_F(InputFixture, KeyTappedWithinOneFrameIsDownForOneFrameThenUp) {
    Input::InjectKey("E", true);
    Input::InjectKey("E", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("E"));
    // The release is held back, so one frame does not report both edges of a key.
    EXPECT_FALSE(Input::GetKeyUp("E"));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("E"));
    EXPECT_FALSE(Input::GetKey("E"));
}

TEST_F(InputFixture, RepeatedKeyDownDoesNotRetrigger) {
    Input::InjectKey("W", true);
    Frame();
    // The key is already held, so a second press without a release makes no new edge.
    Input::InjectKey("W", true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("W"));
    EXPECT_TRUE(Input::GetKey("W"));
}

TEST_F(InputFixture, WithoutAWindowNothingAsksToQuit) {
    Frame();
    EXPECT_FALSE(input.quitRequested());
    EXPECT_FALSE(world.quitRequested());
}

} // namespace
