/*
 * Builds the whole screen in one function and wires the widgets' events to small lambdas that
 * update the read-outs. Lambdas that touch widgets hold handles and test them before use, so an
 * event whose target no longer resolves does nothing. Work that needs every frame falls to the
 * controller component, which polls the joystick and eases the vertical slider back to 0. Pointer
 * events on that slider only set or clear the controller's springing flag, and Update does the
 * moving. The key bindings at the end refer to widgets by object name, so those strings must match
 * the ones given at creation.
 */
#include "content/demo/ui/UiDemo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace engine;

namespace content {

namespace {

// Rounds to the given number of decimals, so 0.256 becomes "0.26". snprintf cuts off text that
// would overrun the buffer.
std::string Fixed(float v, int decimals = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

// Keeps the read-outs that follow continuous input (joystick, spring-back) up to date, and springs the
// vertical slider back to 0 after a release, the way the game's driving controls do.
class UiDemoController : public Component {
public:
    // The handles are filled in by BuildUiDemo after the component is added; Update skips the work
    // of any that is empty.
    Handle<Joystick> joystick;
    Handle<TextLabel> joystickLabel;
    Handle<Slider> accelerate;
    // True from a release below full until the slider reaches 0 or is pressed again.
    bool springing = false;

    void Update() override {
        if (Joystick* j = joystick.get())
            if (TextLabel* l = joystickLabel.get())
                l->SetText("Joystick: " + Fixed(j->Horizontal()) + ", " + Fixed(j->Vertical()));
        if (springing)
            if (Slider* s = accelerate.get()) {
                float v = s->value();
                // Covers a share of the remaining distance each frame: at 60 frames a second 0.5
                // goes to about 0.483. The cap of 1 makes a frame longer than half a second land
                // on 0 instead of overshooting.
                v += (0 - v) * std::fmin(1.0f, 2.0f * Time::deltaTime());
                // Shrinking by a share never quite arrives at 0, so small values snap to it and
                // end the motion.
                if (std::fabs(v) < 0.01f) {
                    v = 0;
                    springing = false;
                }
                s->SetValue(v);
            }
    }
};

} // namespace

void BuildUiDemo() {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* root = canvas->gameObject();

    Image* backdrop = UIFactory::CreatePanel(root, "Backdrop", {0.16f, 0.24f, 0.17f, 1});
    backdrop->raycastTarget = false; // the free screen stays free

    TextLabel* title =
        UIFactory::CreateLabel(root, "titleLabel", "Farm UI demo", {0.5f, 1}, {0, -70}, {1600, 100}, 64);
    title->fontStyle = FontStyle::Bold;
    UIFactory::CreateLabel(root, "turkishLabel", "Çiftlik, ağaç, şeker pancarı, İyi", {0.5f, 1}, {0, -180},
                           {1800, 90}, 60, Color{1, 0.9f, 0.45f, 1});
    UIFactory::CreateLabel(root, "turkishLettersLabel", "Ç Ğ İ Ö Ş Ü   ç ğ ı ö ş ü", {0.5f, 1}, {0, -270},
                           {1800, 70}, 48, Color{0.85f, 0.95f, 1, 1});

    // Tap counter.
    Button* tap = UIFactory::CreateButton(root, "tapButton", "Tap me", {0.3f, 0.5f}, {0, 90}, {360, 120});
    TextLabel* count =
        UIFactory::CreateLabel(root, "tapCountLabel", "Taps: 0", {0.3f, 0.5f}, {0, -30}, {420, 70}, 44);
    Handle<TextLabel> countH(count);
    // The tap and reset listeners both use this counter after the function has returned, so they
    // own it jointly; a local int would be gone by then.
    auto taps = std::make_shared<int>(0);
    tap->onClick.AddListener([countH, taps] {
        ++*taps;
        if (TextLabel* l = countH.get()) l->SetText("Taps: " + std::to_string(*taps));
    });

    // Continuous slider with read-out and a filled bar.
    Slider* slider =
        UIFactory::CreateSlider(root, "demoSlider", {0.58f, 0.5f}, {0, 110}, {560, 80}, 0, 1, 0.25f);
    TextLabel* value =
        UIFactory::CreateLabel(root, "valueLabel", "Value: 0.25", {0.58f, 0.5f}, {0, 40}, {560, 60}, 40);
    Image* fill =
        UIFactory::CreateImage(root, "fillImage", {0.58f, 0.5f}, {0, -20}, {560, 36}, {0.9f, 0.6f, 0.2f, 1});
    fill->type = ImageType::Filled;
    // Set by hand to match the slider's starting value, as the label's text is, because the
    // listener is attached only after the slider was created with 0.25.
    fill->SetFillAmount(0.25f);
    Handle<TextLabel> valueH(value);
    Handle<Image> fillH(fill);
    slider->onValueChanged.AddListener([valueH, fillH](float v) {
        if (TextLabel* l = valueH.get()) l->SetText("Value: " + Fixed(v));
        // The slider runs from 0 to 1, so its value serves as the fill amount unscaled.
        if (Image* i = fillH.get()) i->SetFillAmount(v);
    });

    // Whole numbers from 1 to 6.
    Slider* speed =
        UIFactory::CreateSlider(root, "speedSlider", {0.58f, 0.5f}, {0, -120}, {500, 70}, 1, 6, 1);
    // The read-out below casts to int, which drops any fraction; whole steps keep the label equal
    // to the value.
    speed->SetWholeNumbers(true);
    TextLabel* speedLabel =
        UIFactory::CreateLabel(root, "speedLabel", "Speed: 1x", {0.58f, 0.5f}, {0, -185}, {500, 60}, 40);
    Handle<TextLabel> speedH(speedLabel);
    speed->onValueChanged.AddListener([speedH](float v) {
        if (TextLabel* l = speedH.get()) l->SetText("Speed: " + std::to_string(static_cast<int>(v)) + "x");
    });

    // Vertical slider that springs back unless released at full.
    Slider* accel =
        UIFactory::CreateSlider(root, "accelerateSlider", {0.93f, 0.42f}, {0, 0}, {110, 520}, -1, 1, 0, true);
    TextLabel* accelLabel =
        UIFactory::CreateLabel(root, "accelerateLabel", "0.00", {0.93f, 0.42f}, {0, -300}, {200, 50}, 36);
    Handle<TextLabel> accelH(accelLabel);
    accel->onValueChanged.AddListener([accelH](float v) {
        if (TextLabel* l = accelH.get()) l->SetText(Fixed(v));
    });

    Joystick* joy = UIFactory::CreateJoystick(root, "demoJoystick", {0, 0}, {190, 250}, 260);
    joy->deadZone = 0.1f;
    TextLabel* joyLabel = UIFactory::CreateLabel(root, "joystickLabel", "Joystick: 0.00, 0.00", {0, 0},
                                                 {270, 70}, {520, 60}, 36);

    UIFactory::CreateLabel(root, "richLabel",
                           "<b>Rich</b> text: <color=#FFD040>colour</color> and <size=48>size</size>",
                           {0.5f, 0}, {80, 170}, {1000, 60}, 36);
    UIText* plain = UIFactory::CreateText(root, "plainText", "Plain text keeps <b>tags</b>", {0.5f, 0},
                                          {80, 100}, {1000, 60}, 36, Color{0.9f, 0.9f, 0.9f, 1});
    (void)plain;

    Button* reset = UIFactory::CreateButton(root, "resetButton", "Reset", {0.3f, 0.5f}, {0, -130}, {300, 100},
                                            {0.45f, 0.25f, 0.2f, 0.9f});
    Handle<Slider> sliderH(slider);
    // Resets the counter and the demo slider only; the speed and vertical sliders keep their
    // values. The count label has to be rewritten here because its text otherwise changes only on
    // a tap.
    reset->onClick.AddListener([countH, taps, sliderH] {
        *taps = 0;
        if (TextLabel* l = countH.get()) l->SetText("Taps: 0");
        if (Slider* s = sliderH.get()) s->SetValue(0);
    });

    Button* toast = UIFactory::CreateButton(root, "toastButton", "Toast", {0.3f, 0.5f}, {0, -250}, {300, 100},
                                            {0.2f, 0.3f, 0.5f, 0.9f});
    toast->onClick.AddListener([] { Device::ShowToast("Merhaba! Çiftliğe hoş geldin"); });

    // Out of reach: hidden, and covered by a later sibling.
    Button* hidden =
        UIFactory::CreateButton(root, "hiddenButton", "Hidden", {0.82f, 0.78f}, {0, 0}, {260, 90});
    hidden->gameObject()->SetActive(false);
    UIFactory::CreateButton(root, "coveredButton", "Covered", {0.82f, 0.66f}, {0, 0}, {260, 90});
    // Shares the covered button's anchor and is larger, 300 by 110 over 260 by 90. It must be
    // created after the button, since later siblings lie on top.
    UIFactory::CreateImage(root, "coverPanel", {0.82f, 0.66f}, {0, 0}, {300, 110},
                           {0.05f, 0.05f, 0.05f, 0.85f});

    auto* ctl = root->AddComponent<UiDemoController>();
    ctl->joystick.Reset(joy);
    ctl->joystickLabel.Reset(joyLabel);
    ctl->accelerate.Reset(accel);
    Handle<UiDemoController> ctlH(ctl);
    auto* trigger = accel->RequireComponent<EventTrigger>();
    // A press stops a running spring-back, so Update does not pull the slider away from the
    // finger.
    trigger->AddEntry(PointerEventType::PointerDown, [ctlH](const PointerEventData&) {
        if (UiDemoController* c = ctlH.get()) c->springing = false;
    });
    trigger->AddEntry(PointerEventType::PointerUp, [ctlH](const PointerEventData&) {
        UiDemoController* c = ctlH.get();
        // The comparison is exact: a release at 1 stays there, while 0.98 or -1 springs back.
        if (c && c->accelerate && c->accelerate->value() != 1.0f) c->springing = true;
    });

    // The bindings table is shared, so it is emptied first to keep keys bound by an earlier screen
    // from lingering.
    KeyBindings::Clear();
    KeyBindings::BindButton("Space", "tapButton");
    // The last argument is the direction, letting two keys drive one slider both ways.
    KeyBindings::BindSlider("Up", "accelerateSlider", +1);
    KeyBindings::BindSlider("Down", "accelerateSlider", -1);
    KeyBindings::BindJoystick("W", "A", "S", "D", "demoJoystick");
}

} // namespace content
