/*
 * Drives sliders and joysticks through injected fingers and through direct calls, and checks that
 * both routes end in the same values. Slider tests ask the slider itself where a value lies on
 * screen, press there, and then compare the recorded changes, presses and releases. The
 * parameterised suites run one body over a table: slider directions, and the joystick's dead zone,
 * snapping and axis limits. Positions are in pixels, which equal canvas units here because the
 * fixture's canvas scale is 1.
 */
#include "UiFixture.h"

#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

#include <vector>

using namespace engine;
using uitest::UiFixture;

namespace {

// A horizontal 600 x 80 slider in the middle of the screen with range 0 to 1, starting at 0. Value
// changes are logged apart from presses and releases, so a test can tell a press that moved the
// value from one that did not.
class SliderFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        slider = UIFactory::CreateSlider(root, "s", {0.5f, 0.5f}, {0, 0}, {600, 80}, 0, 1, 0);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        // Relies on CreateSlider having put an EventTrigger on the slider's own object; the
        // pointer is used unchecked.
        auto* t = slider->GetComponent<EventTrigger>();
        t->AddEntry(PointerEventType::PointerDown, [this](const PointerEventData&) { ++presses; });
        t->AddEntry(PointerEventType::PointerUp, [this](const PointerEventData&) { ++releases; });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
    int presses = 0, releases = 0;
};

TEST_F(SliderFixture, DragOfTheHandleChangesTheValueStepByStep) {
    Vector2 start = slider->ScreenPointForValue(0);
    Down(start);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(changes.empty()) << "pressing the handle itself must not make the value jump";
    // A quarter of the way from the point for 0 to the point for 1, so the two moves must give
    // 0.25 and then 0.5.
    Vector2 step = (slider->ScreenPointForValue(1) - start) * 0.25f;
    Move(start + step);
    Move(start + step * 2);
    Up();
    // Exactly two entries: neither the press nor the release may report a change of its own.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[0], 0.25f, 1e-4f);
    EXPECT_NEAR(changes[1], 0.5f, 1e-4f);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(slider->isPressed());
}

// Four calls leave two entries: 0.3 is logged once, the repeat is no change, 0.6 is set silently,
// and 5 becomes 1, which differs from 0.6 and so is logged.
TEST_F(SliderFixture, CodeSetFiresTheSameEventButOnlyOnAChange) {
    slider->SetValue(0.3f);
    slider->SetValue(0.3f);
    slider->SetValueWithoutNotify(0.6f);
    slider->SetValue(5); // clamped to the maximum
    EXPECT_EQ(changes, (std::vector<float>{0.3f, 1.0f}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(SliderFixture, PressOnTheTrackJumpsAndDraggingPastTheEndClamps) {
    Vector2 p = slider->ScreenPointForValue(0.75f);
    Down(p); // on the background, away from the handle
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    // 2000 pixels is more than the whole 600 pixel track, so the finger is past the end wherever
    // it started.
    Move(p + Vector2{2000, 0});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Move({-500, p.y});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    Up();
    EXPECT_EQ(releases, 1);
}

TEST_F(SliderFixture, ReleaseFarOffTheSliderStillReleases) {
    Down(slider->ScreenPointForValue(0));
    // The slider covers x 660 to 1260 and y 500 to 580, so this point is outside it on both axes.
    // The release must still go to the slider that took the press, not to whatever lies under the
    // finger.
    Move({100, 1000});
    Up();
    EXPECT_EQ(releases, 1);
}

TEST_F(SliderFixture, WholeNumbersRoundEveryValue) {
    slider->SetMinValue(1);
    slider->SetMaxValue(6);
    slider->SetWholeNumbers(true);
    // Drops anything the new range and rounding reported, so the log holds just the three sets
    // below.
    changes.clear();
    slider->SetValue(3.4f);
    slider->SetValue(3.6f);
    slider->SetValue(2.5f); // halves go to the even neighbour
    EXPECT_EQ(changes, (std::vector<float>{3, 4, 2}));
    // The value is 2 at this point, so a press at 4.7 is a jump along the track, and it has to be
    // rounded to 5 like a value set from code.
    Vector2 p = slider->ScreenPointForValue(4.7f);
    Down(p);
    Up();
    EXPECT_FLOAT_EQ(slider->value(), 5);
}

TEST_F(SliderFixture, HandleAndFillFollowTheValue) {
    slider->SetValue(0.4f);
    Rect handle = slider->handleRect->screenRect();
    EXPECT_NEAR(handle.center().x, slider->ScreenPointForValue(0.4f).x, 1e-3f);
    // With a range of 0 to 1 the value is also the filled fraction, so it can be compared with the
    // anchor directly.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f);
}

struct DirectionCase {
    SliderDirection direction;
    Vector2 towardsMax; // which way the maximum lies on screen
};
// GoogleTest finds this by its name and uses it to print the parameter when a case fails.
void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << "towards (" << c.towardsMax.x << ", " << c.towardsMax.y << ")";
}

class SliderDirections : public UiFixture, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SliderDirections, ValueGrowsTowardsItsEnd) {
    bool vertical = GetParam().direction == SliderDirection::BottomToTop ||
                    GetParam().direction == SliderDirection::TopToBottom;
    // The long side has to lie along the sliding axis, so the size is swapped together with the
    // vertical flag.
    Slider* s = UIFactory::CreateSlider(root, "s", {0.5f, 0.5f}, {0, 0},
                                        vertical ? Vector2{80, 600} : Vector2{600, 80}, -1, 1, 0, vertical);
    // The flag tells only vertical from horizontal; the two reversed directions need this call.
    s->SetDirection(GetParam().direction);
    // In a range of -1 to 1 the value 0 is the middle of the track, leaving room to move both
    // ways.
    Vector2 c = s->ScreenPointForValue(0);
    EXPECT_NEAR(s->ValueAtScreenPoint(c), 0, 1e-4f);
    EXPECT_FLOAT_EQ(s->ValueAtScreenPoint(c + GetParam().towardsMax * 2000), 1);
    EXPECT_FLOAT_EQ(s->ValueAtScreenPoint(c - GetParam().towardsMax * 2000), -1);
    // The drag follows the same mapping.
    Down(c);
    // From the middle, 100 pixels towards the maximum must raise the value; a mirrored mapping
    // would make it negative.
    Move(c + GetParam().towardsMax * 100);
    Up();
    EXPECT_GT(s->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, SliderDirections,
                         ::testing::Values(DirectionCase{SliderDirection::LeftToRight, {1, 0}},
                                           DirectionCase{SliderDirection::RightToLeft, {-1, 0}},
                                           DirectionCase{SliderDirection::BottomToTop, {0, 1}},
                                           DirectionCase{SliderDirection::TopToBottom, {0, -1}}));

// One row of the table. raw and expected are fractions of the stick's radius. A value outside the
// dead zone is not rescaled: 0.25 with a dead zone of 0.2 stays 0.25. Snapping turns an axis into
// -1, 0 or 1 by the stick's direction, but with a single active axis only the sign counts: {0.5,
// -0.1} on a vertical stick gives {0, -1}.
struct StickCase {
    const char* what;
    float deadZone;
    bool snapX, snapY;
    AxisOptions axes;
    Vector2 raw;
    Vector2 expected;
};
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.what;
}

class JoystickValues : public UiFixture, public ::testing::WithParamInterface<StickCase> {};

TEST_P(JoystickValues, DeadZoneSnappingAndAxes) {
    const StickCase& c = GetParam();
    Joystick* j = UIFactory::CreateJoystick(root, "j", {0.5f, 0.5f}, {0, 0}, 400);
    j->deadZone = c.deadZone;
    j->snapX = c.snapX;
    j->snapY = c.snapY;
    j->axisOptions = c.axes;
    // By finger: the deflection is the offset from the centre over the radius.
    Vector2 centre = Centre(j);
    // A size of 400 means a radius of 200, so raw {0.3, -0.4} is pressed 60 pixels right of and 80
    // below the centre. For {0.9, 0.9} the length is about 1.27, so the stick has to scale it back
    // to 0.7071 on both axes.
    Down(centre + c.raw * 200);
    EXPECT_NEAR(j->Horizontal(), c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(j->Vertical(), c.expected.y, 1e-4f) << c.what;
    Up();
    // Compared exactly, since a release must reset the stick to zero and not merely close to it.
    EXPECT_EQ(j->Horizontal(), 0) << c.what;
    EXPECT_EQ(j->Vertical(), 0) << c.what;
    // From code (the keyboard path) the same rules hold.
    j->SetInput(c.raw);
    EXPECT_NEAR(j->Horizontal(), c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(j->Vertical(), c.expected.y, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickValues,
    ::testing::Values(
        StickCase{"plain", 0, false, false, AxisOptions::Both, {0.3f, -0.4f}, {0.3f, -0.4f}},
        StickCase{"beyond the rim is capped at length 1",
                  0,
                  false,
                  false,
                  AxisOptions::Both,
                  {0.9f, 0.9f},
                  {0.70710678f, 0.70710678f}},
        StickCase{"inside the dead zone", 0.2f, false, false, AxisOptions::Both, {0.1f, 0.1f}, {0, 0}},
        StickCase{"just outside the dead zone counts as it is",
                  0.2f,
                  false,
                  false,
                  AxisOptions::Both,
                  {0.25f, 0},
                  {0.25f, 0}},
        StickCase{"snapped near the vertical: no horizontal",
                  0,
                  true,
                  true,
                  AxisOptions::Both,
                  {0.1f, 0.5f},
                  {0, 1}},
        StickCase{"snapped diagonal", 0, true, true, AxisOptions::Both, {0.4f, -0.35f}, {1, -1}},
        StickCase{"snapped near the horizontal: no vertical",
                  0,
                  true,
                  true,
                  AxisOptions::Both,
                  {-0.6f, 0.1f},
                  {-1, 0}},
        StickCase{"snap on one axis only", 0, true, false, AxisOptions::Both, {0.3f, 0.2f}, {1, 0.2f}},
        StickCase{"horizontal-only stick", 0, false, false, AxisOptions::Horizontal, {0.5f, 0.5f}, {0.5f, 0}},
        StickCase{
            "vertical-only stick snapped", 0, false, true, AxisOptions::Vertical, {0.5f, -0.1f}, {0, -1}}));

TEST_F(UiFixture, JoystickHandleFollowsAndOnlyThePressingFingerCounts) {
    Joystick* j = UIFactory::CreateJoystick(root, "j", {0.5f, 0.5f}, {0, 0}, 400);
    Vector2 c = Centre(j);
    Down(c + Vector2{100, 0}, 0);
    EXPECT_NEAR(j->handle->anchoredPosition.x, 100, 1e-3f);
    Down(c + Vector2{-100, 0}, 1); // a second finger on the same stick is ignored
    // Still 100 / 200 from finger 0; had finger 1 taken over, this would be -0.5.
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-4f);
    // 300 / 200 is 1.5, which is capped at 1.
    Move(c + Vector2{0, 300}, 0); // dragging beyond the rim
    EXPECT_NEAR(j->Vertical(), 1, 1e-4f);
    // Lifting the ignored finger must not end the press that finger 0 holds.
    Up(1);
    EXPECT_TRUE(j->isPressed());
    Up(0);
    EXPECT_FALSE(j->isPressed());
    EXPECT_NEAR(j->handle->anchoredPosition.x, 0, 1e-4f);
}

} // namespace
