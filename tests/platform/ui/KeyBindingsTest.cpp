#include "UiFixture.h"

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <string>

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

TEST_F(UiFixture, NotchKeysStepASliderThatStaysWhereTheKeyLeftIt) {
    // A throttle from -0.2 to 1: ten notches forward, four back.
    Slider* s =
        UIFactory::CreateSlider(root, "accelerateSlider", {0.5f, 0.5f}, {0, 0}, {80, 500}, -0.2f, 1, 0, true);
    int downs = 0, ups = 0;
    auto* t = s->GetComponent<EventTrigger>();
    t->AddEntry(PointerEventType::PointerDown, [&](const PointerEventData&) { ++downs; });
    t->AddEntry(PointerEventType::PointerUp, [&](const PointerEventData&) { ++ups; });
    KeyBindings::BindSliderNotches("W", "accelerateSlider", +1, 10, 4);
    KeyBindings::BindSliderNotches("S", "accelerateSlider", -1, 10, 4);
    auto tap = [&](const char* k) {
        Key(k, true);
        Frame();
        Key(k, false);
        Frame(3);
    };
    struct Case {
        const char* key;
        float from, to;
    };
    const Case cases[] = {
        {"W", 0.0f, 0.1f},   {"W", 0.1f, 0.2f},    {"W", 0.95f, 1.0f},  {"W", 1.0f, 1.0f},
        {"S", 1.0f, 0.9f},   {"S", 0.35f, 0.3f},   {"W", 0.35f, 0.4f},  {"S", 0.1f, 0.0f},
        {"S", 0.0f, -0.05f}, {"S", -0.05f, -0.1f}, {"S", -0.2f, -0.2f}, {"W", -0.07f, -0.05f},
        {"W", -0.05f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.from));
        s->SetValue(c.from);
        const int downsBefore = downs;
        tap(c.key);
        EXPECT_NEAR(s->value(), c.to, 1e-5f);
        EXPECT_EQ(downs, downsBefore + 1) << "a press, so the game stops a spring back";
        EXPECT_EQ(ups, 0) << "no release: nothing springs back";
        EXPECT_FALSE(s->isPressed()) << "a finger can take the slider at once";
    }

    // Held, it steps on after a pause and stops at 0; a new press goes through into reverse.
    s->SetValue(0.3f);
    Key("S", true);
    Frame();
    EXPECT_NEAR(s->value(), 0.2f, 1e-5f);
    Frame(16); // still the first pause of 0.3 s
    EXPECT_NEAR(s->value(), 0.2f, 1e-5f);
    Frame(60);
    EXPECT_FLOAT_EQ(s->value(), 0.0f) << "a held key stops at neutral";
    Key("S", false);
    Frame();
    tap("S");
    EXPECT_NEAR(s->value(), -0.05f, 1e-5f);

    // Paused, or under a finger, the key does nothing.
    world.SetTimeScale(0.0f);
    tap("W");
    EXPECT_NEAR(s->value(), -0.05f, 1e-5f);
    world.SetTimeScale(1.0f);
    PointerEventData finger;
    finger.fingerId = 0;
    s->OnPointerDown(finger);
    const float underTheFinger = s->value();
    tap("W");
    EXPECT_FLOAT_EQ(s->value(), underTheFinger);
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

// Driving hides the walking stick while W/A/S/D, its keys, also drive: a held key must not search the
// scene for it every frame. What shows that no search runs is a second stick of the same name shown
// while the key stays down: it is taken only when a key of the stick goes down again.
TEST_F(UiFixture, AHiddenJoystickIsNotSearchedForWhileItsKeyIsHeld) {
    Joystick* first = UIFactory::CreateJoystick(root, "playerMoveJoyStick", {0.5f, 0.5f}, {0, 0}, 300);
    KeyBindings::BindJoystick("W", "A", "S", "D", "playerMoveJoyStick");
    Key("W", true);
    Frame();
    EXPECT_FLOAT_EQ(first->Vertical(), 1);
    Key("W", false);
    Frame();

    first->gameObject()->SetActive(false);
    Joystick* second = UIFactory::CreateJoystick(root, "playerMoveJoyStick", {0.5f, 0.5f}, {0, 0}, 300);
    second->gameObject()->SetActive(false);
    Key("W", true);
    Frame(); // the press looks once and finds no shown stick
    second->gameObject()->SetActive(true);
    Frame(10);
    EXPECT_EQ(second->Vertical(), 0) << "held on, the key looked for no stick";
    Key("W", false);
    Frame();
    Key("W", true);
    Frame();
    EXPECT_FLOAT_EQ(second->Vertical(), 1) << "a new press finds the shown stick";
    Key("W", false);
    Frame();
}

// What a finger could not reach, its key cannot work either. One button, one slider and one stick, each
// with its key, under the situations a player meets: a panel drawn over them, or time standing still.
class KeyReach : public UiFixture {
protected:
    Button* button = nullptr;
    Slider* slider = nullptr;
    Joystick* stick = nullptr;
    int clicks = 0;

    void Build(GameObject* parent) {
        button =
            UIFactory::CreateButton(parent, "exitTractorButton", "E", {0.5f, 0.5f}, {-500, 0}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
        slider = UIFactory::CreateSlider(parent, "accelerateSlider", {0.5f, 0.5f}, {0, 0}, {80, 500}, -1, 1,
                                         0, true);
        stick = UIFactory::CreateJoystick(parent, "playerMoveJoyStick", {0.5f, 0.5f}, {500, 0}, 300);
        KeyBindings::BindButton("E", "exitTractorButton");
        KeyBindings::BindSlider("W", "accelerateSlider", +1);
        KeyBindings::BindJoystick("Up", "Left", "Down", "Right", "playerMoveJoyStick");
    }
    // Holds every key for half a second and lets go; true for each control that answered.
    struct Answered {
        bool button, slider, stick;
    };
    Answered HoldAll() {
        const int before = clicks;
        const float start = slider->value();
        for (const char* k : {"E", "W", "Up"})
            Key(k, true);
        Frame(30);
        const bool stickMoved = stick->Vertical() != 0;
        const bool sliderMoved = slider->value() != start;
        for (const char* k : {"E", "W", "Up"})
            Key(k, false);
        Frame();
        return {clicks != before, sliderMoved, stickMoved};
    }
};

TEST_F(KeyReach, KeysWorkOnlyWhereAFingerWould) {
    struct Case {
        const char* what;
        bool coverLater;   // a full-screen panel added after the controls (drawn over them)
        bool coverEarlier; // the same panel added before them (drawn under them)
        float timeScale;
        Answered expected;
    };
    const Case cases[] = {
        {"nothing in the way", false, false, 1, {true, true, true}},
        {"a panel drawn under the controls", false, true, 1, {true, true, true}},
        {"a pause menu drawn over them", true, false, 1, {false, false, false}},
        {"paused behind the pause menu", true, false, 0, {false, false, false}},
        // Time standing still without a panel: a finger's tap still works, what builds up over time does not.
        {"time standing still", false, false, 0, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder =
            UIFactory::CreateRect(root, "holder", {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
        holder->GetComponent<RectTransform>()->Stretch();
        if (c.coverEarlier) UIFactory::CreatePanel(holder, "backdrop", {0, 0, 0, 0.5f});
        Build(holder);
        if (c.coverLater) UIFactory::CreatePanel(holder, "pauseMenu", {0, 0, 0, 0.6f});
        Time::SetTimeScale(c.timeScale);
        const Answered a = HoldAll();
        Time::SetTimeScale(1);
        EXPECT_EQ(a.button, c.expected.button);
        EXPECT_EQ(a.slider, c.expected.slider);
        EXPECT_EQ(a.stick, c.expected.stick);
        Destroy(holder);
        KeyBindings::Clear();
        Frame();
    }
}

// A pause that opens while a key is held: the slider stops where it was, the button does not click on
// release (the finger would lift over the pause menu), and after resuming the keys work again.
TEST_F(KeyReach, APauseOpenedWhileAKeyIsHeldFreezesIt) {
    Build(root);
    Key("E", true);
    Key("W", true);
    Frame(15);
    const float held = slider->value();
    EXPECT_GT(held, 0.3f);
    Image* pause = UIFactory::CreatePanel(root, "pauseMenu", {0, 0, 0, 0.6f});
    Time::SetTimeScale(0);
    Frame(30);
    EXPECT_EQ(slider->value(), held);
    Key("E", false);
    Key("W", false);
    Frame();
    EXPECT_EQ(clicks, 0);
    pause->gameObject()->SetActive(false);
    Time::SetTimeScale(1);
    Frame();
    EXPECT_TRUE(HoldAll().button);
}

} // namespace
