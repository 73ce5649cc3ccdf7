#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

using namespace engine;
using uitest::UiFixture;

namespace {

void Key(const char* k, bool down) {
    Input::InjectKey(k, down);
}

TEST_F(UiFixture, BoundKeyPressesAndClicksAButtonLikeAFinger) {
    Button* b = UIFactory::CreateButton(root, "enterTractorButton", "E", {0.5f, 0.5f}, {0, 0}, {200, 100});
    int clicks = 0, downs = 0, ups = 0;
    b->onClick.AddListener([&] { ++clicks; });
    auto* t = b->gameObject()->AddComponent<EventTrigger>();
    t->AddEntry(PointerEventType::PointerDown, [&](const PointerEventData&) { ++downs; });
    t->AddEntry(PointerEventType::PointerUp, [&](const PointerEventData&) { ++ups; });
    KeyBindings::BindButton("E", "enterTractorButton");
    Key("E", true);
    Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(clicks, 0);
    Key("E", false);
    Frame();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);

    // Hidden, the control ignores its key.
    b->gameObject()->SetActive(false);
    Key("E", true);
    Frame();
    Key("E", false);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, BoundKeyMovesASliderWhileHeldWithPressAndRelease) {
    Slider* s =
        UIFactory::CreateSlider(root, "accelerateSlider", {0.5f, 0.5f}, {0, 0}, {80, 500}, -1, 1, 0, true);
    int downs = 0, ups = 0;
    auto* t = s->GetComponent<EventTrigger>();
    t->AddEntry(PointerEventType::PointerDown, [&](const PointerEventData&) { ++downs; });
    t->AddEntry(PointerEventType::PointerUp, [&](const PointerEventData&) { ++ups; });
    int changes = 0;
    s->onValueChanged.AddListener([&](float) { ++changes; });
    KeyBindings::BindSlider("Up", "accelerateSlider", +1);
    KeyBindings::BindSlider("Down", "accelerateSlider", -1, 0.5f);
    Key("Up", true);
    Frame(15); // a quarter second at a whole range (2) per second
    EXPECT_EQ(downs, 1);
    EXPECT_NEAR(s->value(), 0.5f, 0.02f);
    EXPECT_GT(changes, 10);
    Frame(60);
    EXPECT_FLOAT_EQ(s->value(), 1.0f) << "held on, the slider stops at its end";
    Key("Up", false);
    Frame();
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(s->value(), 1.0f) << "the binding itself never springs back";

    Key("Down", true);
    Frame(30); // half a second at half the range per second
    EXPECT_NEAR(s->value(), 0.5f, 0.02f);
    Key("Down", false);
    Frame();
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
}

TEST_F(UiFixture, FourKeysDeflectTheJoystick) {
    Joystick* j = UIFactory::CreateJoystick(root, "playerMoveJoyStick", {0.5f, 0.5f}, {0, 0}, 300);
    KeyBindings::BindJoystick("W", "A", "S", "D", "playerMoveJoyStick");
    Key("W", true);
    Frame();
    EXPECT_FLOAT_EQ(j->Vertical(), 1);
    EXPECT_FLOAT_EQ(j->Horizontal(), 0);
    Key("D", true);
    Frame();
    EXPECT_NEAR(j->Horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(j->Vertical(), 0.70710678f, 1e-5f);
    Key("W", false);
    Key("D", false);
    Frame();
    EXPECT_EQ(j->Horizontal(), 0);
    EXPECT_EQ(j->Vertical(), 0);
    // Keys do not fight a finger already on the stick.
    Down(Centre(j) + Vector2{-150, 0});
    Key("D", true);
    Frame();
    EXPECT_NEAR(j->Horizontal(), -1, 1e-5f);
}

} // namespace
