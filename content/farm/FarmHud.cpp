#include "content/farm/FarmHud.h"

#include "content/common/FarmIcons.h"
#include "content/common/FarmSounds.h"

#include "game/farm/GameController.h"
#include "game/frontend/TextKeys.h"
#include "game/frontend/TextUpdater.h"
#include "game/specializations/WellKnownNames.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

using namespace engine;

namespace farming {

namespace {

// Shows and hides the help overlay with F1 (unscaled: it works while the game is paused too).
class HelpOverlayToggle : public Component {
public:
    Handle<GameObject> overlay;
    void Update() override {
        if (Input::GetKeyDown("F1"))
            if (GameObject* o = overlay.get()) o->SetActive(!o->activeSelf());
    }
};

const Color kButton{0.12f, 0.32f, 0.18f, 0.85f};
const Color kButtonDark{0.1f, 0.1f, 0.12f, 0.8f};
const Color kPanel{0.04f, 0.05f, 0.06f, 0.82f};

// A label that takes its text from the string table (named after its key; the key shows until then).
TextLabel* Localized(GameObject* parent, std::string_view key, Vector2 anchor, Vector2 position, Vector2 size,
                     float fontSize = 36, TextAlignment alignment = TextAlignment::MiddleCenter) {
    TextLabel* label = UIFactory::CreateLabel(parent, key, key, anchor, position, size, fontSize, Color::white(), alignment);
    label->gameObject()->AddComponent<TextUpdater>();
    return label;
}

// A button whose caption localizes itself; the caption object is named after its key.
Button* LocalizedButton(GameObject* parent, std::string_view name, std::string_view key, Vector2 anchor, Vector2 position,
                        Vector2 size, std::function<void()> onClick, Color background = kButton) {
    Button* button = UIFactory::CreateButton(parent, name, key, anchor, position, size, background);
    if (Transform* caption = button->transform()->GetChild(0)) {
        caption->gameObject()->SetName(key);
        caption->gameObject()->AddComponent<TextUpdater>();
        // One line that fits the button's height; longer captions (Turkish ones are) overflow sideways
        // rather than breaking a word.
        if (auto* label = caption->gameObject()->GetComponent<TextLabel>()) {
            label->fontSize = std::min(40.0f, size.y * 0.42f);
            label->wordWrap = false;
        }
    }
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

GameObject* Panel(GameObject* parent, std::string_view name) {
    RectTransform* rect = UIFactory::CreateRect(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect->Stretch();
    return rect->gameObject();
}

Image* Backdrop(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    Image* image = UIFactory::CreateImage(parent, name, anchor, position, size, color);
    image->SetSprite(ProceduralSprites::RoundedRect());
    image->type = ImageType::Sliced;
    return image;
}

} // namespace

void BindFarmKeys() {
    KeyBindings::Clear();
    // Driving: the sliders move while a key is held; releasing it releases the slider, which then
    // springs back the way a finger's release makes it.
    for (const char* key : {"W", "Up"}) KeyBindings::BindSlider(key, "accelerateSlider", +1, 0.8f);
    for (const char* key : {"S", "Down"}) KeyBindings::BindSlider(key, "accelerateSlider", -1, 0.8f);
    for (const char* key : {"D", "Right"}) KeyBindings::BindSlider(key, "steeringSlider", +1, 1.0f);
    for (const char* key : {"A", "Left"}) KeyBindings::BindSlider(key, "steeringSlider", -1, 1.0f);
    // Walking: the same letters deflect the joystick (only the visible panel's controls answer).
    KeyBindings::BindJoystick("W", "A", "S", "D", "playerMoveJoyStick");
    KeyBindings::BindButton("E", "enterTractorButton");
    KeyBindings::BindButton("E", "exitTractorButton");
    KeyBindings::BindButton("C", "ChangeCamerButton");
    KeyBindings::BindButton("Tab", "changeTractorButton");
    KeyBindings::BindButton("Tab", "tractorChangeButton");
    KeyBindings::BindButton("Space", "PlayerJump");
    KeyBindings::BindButton("F", "PlayerFlasLight");
}

GameController* BuildFarmCanvas(const FarmHudSetup& setup) {
    Canvas* canvas = UIFactory::CreateCanvas(WellKnownNames::canvas);
    GameObject* root = canvas->gameObject();
    auto* gc = root->AddComponent<GameController>();
    Handle<GameController> gcH(gc);
    // Every control calls the controller through a handle: a control outliving it does nothing.
    auto call = [gcH](void (GameController::*op)()) {
        return [gcH, op] {
            if (GameController* g = gcH.get()) (g->*op)();
        };
    };

    gc->player = setup.player;
    gc->playerSpawnPoint.Reset(setup.playerSpawnPoint);
    gc->vehicleSpawnArea.Reset(setup.vehicleSpawnArea);
    gc->attachDetachSound = HitchClunkClip();
    gc->cropIcons = CropIcons();

    // ---- Walking panel.
    GameObject* walking = Panel(root, "playerControlPanel");
    gc->playerControlPanel.Reset(walking);
    Joystick* stick = UIFactory::CreateJoystick(walking, "playerMoveJoyStick", {0, 0}, {250, 260}, 320);
    stick->deadZone = 0.1f;
    gc->playerMoveJoyStick.Reset(stick);
    LocalizedButton(walking, "PlayerJump", TextKeys::jump, {1, 0}, {-170, 170}, {220, 180}, call(&GameController::PlayerJump));
    LocalizedButton(walking, "PlayerFlasLight", TextKeys::flashlight, {1, 0}, {-430, 130}, {250, 110},
                    call(&GameController::PlayerFlasLight), kButtonDark);
    gc->enterTractorButton.Reset(LocalizedButton(walking, "enterTractorButton", TextKeys::getIn, {1, 0}, {-300, 390}, {330, 130},
                                             call(&GameController::EnterTractor), {0.75f, 0.45f, 0.05f, 0.92f})
                                 ->gameObject());
    gc->tractorChangeButton.Reset(LocalizedButton(walking, "tractorChangeButton", TextKeys::changeVehicle, {1, 1}, {-230, -90},
                                              {380, 100}, call(&GameController::ChangeTractor), kButtonDark)
                                  ->gameObject());

    // ---- Driving panel.
    GameObject* driving = Panel(root, "vehicleControlPanel");
    gc->vehicleControlPanel.Reset(driving);
    // A driving slider: its value changes, presses and releases each reach one controller operation.
    auto bindSlider = [&call](Slider* slider, void (GameController::*changed)(), void (GameController::*down)(),
                              void (GameController::*up)()) {
        slider->onValueChanged.AddListener([onChange = call(changed)](float) { onChange(); });
        auto* events = slider->RequireComponent<EventTrigger>();
        events->AddEntry(PointerEventType::PointerDown, [onDown = call(down)](const PointerEventData&) { onDown(); });
        events->AddEntry(PointerEventType::PointerUp, [onUp = call(up)](const PointerEventData&) { onUp(); });
        return slider;
    };
    gc->accelerateSlider.Reset(bindSlider(
        UIFactory::CreateSlider(driving, "accelerateSlider", {1, 0}, {-140, 360}, {150, 560}, -0.2f, 1.0f, 0.0f, true),
        &GameController::AccelerateSlider, &GameController::AccelerateSliderDown, &GameController::AccelerateSliderUp));
    gc->steeringSlider.Reset(bindSlider(
        UIFactory::CreateSlider(driving, "steeringSlider", {0, 0}, {360, 140}, {600, 120}, -1.0f, 1.0f, 0.0f),
        &GameController::SteerSlider, &GameController::SteerSliderDown, &GameController::SteerSliderUp));
    LocalizedButton(driving, "ChangeCamerButton", TextKeys::camera, {1, 1}, {-220, -90}, {360, 100},
                    call(&GameController::ChangeCamerButton), kButtonDark);
    gc->changeTractorButton.Reset(LocalizedButton(driving, "changeTractorButton", TextKeys::changeVehicle, {1, 1}, {-220, -200},
                                              {360, 100}, call(&GameController::ChangeTractor), kButtonDark)
                                  ->gameObject());
    gc->exitTractorButton.Reset(LocalizedButton(driving, "exitTractorButton", TextKeys::getOut, {1, 0}, {-400, 120}, {260, 110},
                                            call(&GameController::ExitTractor), {0.75f, 0.45f, 0.05f, 0.92f})
                                ->gameObject());
    // Work controls: shown by the controller when the hitched objects allow them.
    gc->attachButton.Reset(LocalizedButton(driving, "attachButton", TextKeys::attach, {1, 0.5f}, {-430, 170}, {260, 90}, {})->gameObject());
    gc->indexButton.Reset(LocalizedButton(driving, "indexButton", TextKeys::next, {1, 0.5f}, {-430, 70}, {260, 90}, {})->gameObject());
    Button* work = LocalizedButton(driving, "workButton", TextKeys::startWork, {1, 0.5f}, {-430, -30}, {260, 90}, {});
    gc->workButton.Reset(work->gameObject());
    Image* workIcon = UIFactory::CreateImage(work->gameObject(), "workIcon", {0, 0.5f}, {-40, 0}, {64, 64}, Color::white());
    workIcon->SetSprite(WorkIcon());
    gc->workIcon.Reset(workIcon);
    gc->changeSeedButton.Reset(LocalizedButton(driving, "changeSeedButton", TextKeys::seed, {1, 0.5f}, {-430, -130}, {260, 90}, {})->gameObject());
    gc->pipeOpenClose.Reset(LocalizedButton(driving, "pipeOpenClose", TextKeys::unload, {1, 0.5f}, {-430, -230}, {260, 90}, {})->gameObject());
    gc->pipeOpenClose->SetActive(false);
    // Shown by the controller once something is hitched that they act on.
    for (const auto& b : {gc->attachButton, gc->indexButton, gc->workButton, gc->changeSeedButton}) b->SetActive(false);

    // HUD read-outs while driving.
    Backdrop(driving, "SpeedBackdrop", {0.5f, 0}, {0, 95}, {300, 150}, kPanel);
    TextLabel* kph = UIFactory::CreateLabel(driving, "kphText", "00", {0.5f, 0}, {0, 110}, {260, 100}, 84);
    kph->fontStyle = FontStyle::Bold;
    gc->kphText.Reset(kph);
    Localized(driving, TextKeys::kilometresPerHour, {0.5f, 0}, {0, 45}, {200, 40}, 30);
    gc->activeImplementIndexText.Reset(
        UIFactory::CreateLabel(driving, "activeImplementIndexText", "1/0", {0.5f, 0}, {210, 110}, {120, 60}, 40));
    GameObject* bar = Backdrop(driving, "fillVolumeBar", {0.5f, 1}, {0, -70}, {460, 64}, kPanel)->gameObject();
    gc->fillVolumeBar.Reset(bar);
    Image* barFill = UIFactory::CreateImage(bar, "volumePercentageBar", {0, 0.5f}, {12, 0}, {436, 40}, {0.95f, 0.7f, 0.1f, 1});
    barFill->RequireComponent<RectTransform>()->pivot = {0, 0.5f};
    barFill->transform()->SetLocalScale({0, 1, 1});
    gc->volumePercentageBar.Reset(barFill->GetComponent<RectTransform>());
    gc->volumePercentageText.Reset(UIFactory::CreateLabel(bar, "volumePercentageText", "%0", {0.5f, 0.5f}, {0, 0}, {200, 50}, 36));
    Image* crop = UIFactory::CreateImage(driving, "cropIcon", {0.5f, 1}, {-290, -70}, {72, 72}, Color::white());
    crop->SetSprite(gc->cropIcons.front());
    gc->cropIcon.Reset(crop);
    Image* seed = UIFactory::CreateImage(driving, "seedIcon", {0.5f, 1}, {290, -70}, {72, 72}, Color::white());
    seed->SetSprite(SeedIcon());
    gc->seedIcon.Reset(seed);
    driving->SetActive(false);

    // ---- Always there: pause and the help hint.
    LocalizedButton(root, "PauseButton", TextKeys::pause, {0, 1}, {120, -70}, {200, 90}, call(&GameController::PauseButton),
                    kButtonDark);
    Localized(root, TextKeys::helpToggle, {0.5f, 1}, {0, -25}, {700, 40}, 26);

    // ---- Hidden panels.
    Image* pause = UIFactory::CreatePanel(root, "pauseMenu", {0, 0, 0, 0.6f});
    gc->pauseMenu.Reset(pause->gameObject());
    Localized(pause->gameObject(), TextKeys::paused, {0.5f, 0.5f}, {0, 260}, {900, 100}, 72);
    LocalizedButton(pause->gameObject(), "BackButton", TextKeys::resume, {0.5f, 0.5f}, {0, 100}, {420, 120},
                    call(&GameController::BackButton));
    Localized(pause->gameObject(), TextKeys::timeSpeed, {0.5f, 0.5f}, {0, -40}, {600, 60}, 40);
    Slider* timeSpeed = UIFactory::CreateSlider(pause->gameObject(), "timeSpeedChanger", {0.5f, 0.5f}, {0, -120}, {600, 80}, 1, 10, 1);
    timeSpeed->SetWholeNumbers(true);
    gc->timeSpeedChanger.Reset(timeSpeed);
    gc->timeMultiplierText.Reset(UIFactory::CreateLabel(pause->gameObject(), "timeMultiplierText", "1x", {0.5f, 0.5f}, {0, -200},
                                                    {300, 60}, 44));
    pause->gameObject()->SetActive(false);

    Image* store = UIFactory::CreatePanel(root, "storeMenu", {0.03f, 0.06f, 0.05f, 0.9f});
    gc->storeMenu.Reset(store->gameObject());
    Localized(store->gameObject(), TextKeys::store, {0.5f, 1}, {0, -80}, {800, 100}, 64);
    gc->motorInfoText.Reset(UIFactory::CreateLabel(store->gameObject(), "motorInfoText", "", {0.5f, 0}, {-400, 260}, {600, 60}, 40));
    gc->designInfoText.Reset(UIFactory::CreateLabel(store->gameObject(), "designInfoText", "", {0.5f, 0}, {-400, 180}, {600, 60}, 40));
    // The store writes the select caption itself, so it is the controller's label, not a self-localizing one.
    Button* select = UIFactory::CreateButton(store->gameObject(), "SelectButton", TextKeys::select, {0.5f, 0}, {400, 140},
                                             {360, 120}, kButton);
    if (Transform* caption = select->transform()->GetChild(0)) {
        caption->gameObject()->SetName("selectButtonText");
        gc->selectButtonText.Reset(caption->gameObject()->GetComponent<TextLabel>());
    }
    gc->colorConfigIcon.Reset(UIFactory::CreateImage(store->gameObject(), "colorConfigIcon", {0.5f, 0}, {-400, 100}, {80, 80}, Color::white()));
    LocalizedButton(store->gameObject(), "CloseStore", TextKeys::close, {1, 1}, {-170, -80}, {260, 100}, call(&GameController::CloseStore),
                    kButtonDark);
    store->gameObject()->SetActive(false);

    Image* completed = UIFactory::CreatePanel(root, "levelCompletedPanel", {0, 0, 0, 0.6f});
    gc->levelCompletedPanel.Reset(completed->gameObject());
    Localized(completed->gameObject(), TextKeys::missionComplete, {0.5f, 0.5f}, {0, 0}, {1000, 120}, 72);
    completed->gameObject()->SetActive(false);

    Image* map = UIFactory::CreateImage(root, "mapImage", {0.5f, 0.5f}, {0, 0}, {800, 800}, {0.3f, 0.45f, 0.2f, 1});
    Image* playerIcon = UIFactory::CreateImage(map->gameObject(), "playerIcon", {0.5f, 0.5f}, {0, 0}, {30, 30}, {1, 0.2f, 0.1f, 1});
    playerIcon->SetSprite(ProceduralSprites::Circle());
    gc->mapImage.Reset(map);
    map->gameObject()->SetActive(false);

    // ---- F1 help, over everything else.
    Image* help = Backdrop(root, "HelpOverlay", {0.5f, 0.5f}, {0, 0}, {1100, 820}, kPanel);
    Localized(help->gameObject(), TextKeys::helpTitle, {0.5f, 1}, {0, -60}, {900, 80}, 56);
    const std::string_view lines[] = {TextKeys::helpAccelerate, TextKeys::helpSteer,  TextKeys::helpWalk,
                                      TextKeys::helpEnterLeave, TextKeys::helpCamera, TextKeys::helpChangeVehicle,
                                      TextKeys::helpJump,       TextKeys::helpFlashlight, TextKeys::helpBack,
                                      TextKeys::helpLook};
    float y = -150;
    for (std::string_view key : lines) {
        Localized(help->gameObject(), key, {0.5f, 1}, {0, y}, {1000, 56}, 36, TextAlignment::MiddleLeft);
        y -= 62;
    }
    help->gameObject()->SetActive(false);
    root->AddComponent<HelpOverlayToggle>()->overlay.Reset(help->gameObject());

    BindFarmKeys();
    return gc;
}

} // namespace farming
