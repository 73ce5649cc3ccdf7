#include "content/farm/FarmHud.h"

#include "content/common/FarmIcons.h"
#include "content/common/FarmSounds.h"
#include "content/common/Widgets.h"

#include "game/farm/DayNightManager.h"
#include "game/farm/GameController.h"
#include "game/frontend/ButtonTextColorChanger.h"
#include "game/frontend/FpsCounter.h"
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
using content::Backdrop;
using content::FitToCanvas;
using content::kButton;
using content::kButtonDark;
using content::kGetInOut;
using content::kHelpCard;
using content::kPanel;
using content::Localized;
using content::LocalizedButton;
using content::Panel;
using content::Pinned;

namespace farming {

namespace {

// Screen layout, canvas units. The canvas is 1920 x 1080 units at 16:9 and keeps its scale between the
// width and the height, so it runs from about 1000 units wide (a phone held upright) to about 930 high
// (21:9): every group keeps to its corner or edge, and nothing that shows at the same time shares space.
//   bottom left   steering slider, above it the speed box                           (walking: joystick)
//   bottom right  accelerate slider, beside it a column: get out, then the work buttons
//                                                                (walking: jump, flashlight, get in)
//   top left      pause, under it the F1 hint;  top right  camera and change vehicle;
//   top middle    the load bar, below the level of the corner buttons
// The bottom middle stays clear: the cab view shows the steering wheel there.
constexpr float kEdge = 60;                // margin to the screen's edge
constexpr float kColumnWidth = 240;        // the column beside the accelerate slider
constexpr float kColumnRight = 240;        // its right edge, from the screen's right edge
constexpr float kSteeringLength = 540;     // at most; less on narrow screens (see FitToCanvas)

// Shows and hides the help overlay with F1 (unscaled: it works while the game is paused too).
class HelpOverlayToggle : public Component {
public:
    Handle<GameObject> overlay;
    void Update() override {
        if (Input::GetKeyDown("F1"))
            if (GameObject* o = overlay.get()) o->SetActive(!o->activeSelf());
    }
};

// Every control calls the controller through a handle: a control outliving it does nothing.
using Call = std::function<std::function<void()>(void (GameController::*)())>;
Call CallsOn(GameController* gc) {
    Handle<GameController> gcH(gc);
    return [gcH](void (GameController::*op)()) -> std::function<void()> {
        return [gcH, op] {
            if (GameController* g = gcH.get()) (g->*op)();
        };
    };
}

// ---- Walking: the stick at the bottom left, jump, flashlight and get in at the bottom right.
void BuildWalkingPanel(GameObject* root, GameController* gc, const Call& call) {
    GameObject* walking = Panel(root, "playerControlPanel");
    gc->playerControlPanel.Reset(walking);
    Joystick* stick = UIFactory::CreateJoystick(walking, "playerMoveJoyStick", {0, 0}, {250, 260}, 320);
    stick->deadZone = 0.1f;
    gc->playerMoveJoyStick.Reset(stick);
    LocalizedButton(walking, "PlayerJump", TextKeys::jump, {1, 0}, {-170, 170}, {220, 180}, call(&GameController::PlayerJump));
    LocalizedButton(walking, "PlayerFlasLight", TextKeys::flashlight, {1, 0}, {-430, 130}, {250, 110},
                    call(&GameController::PlayerFlasLight), kButtonDark);
    gc->enterTractorButton.Reset(LocalizedButton(walking, "enterTractorButton", TextKeys::getIn, {1, 0}, {-300, 390}, {330, 130},
                                             call(&GameController::EnterTractor), kGetInOut)
                                 ->gameObject());
    gc->tractorChangeButton.Reset(LocalizedButton(walking, "tractorChangeButton", TextKeys::changeVehicle, {1, 1}, {-230, -90},
                                              {380, 100}, call(&GameController::ChangeTractor), kButtonDark)
                                  ->gameObject());
}

// The two driving sliders: a value change, a press and a release each reach one controller operation.
void BuildDrivingSliders(GameObject* driving, GameController* gc, const Call& call) {
    auto bind = [&call](Slider* slider, void (GameController::*changed)(), void (GameController::*down)(),
                        void (GameController::*up)()) {
        slider->onValueChanged.AddListener([onChange = call(changed)](float) { onChange(); });
        auto* events = slider->RequireComponent<EventTrigger>();
        events->AddEntry(PointerEventType::PointerDown, [onDown = call(down)](const PointerEventData&) { onDown(); });
        events->AddEntry(PointerEventType::PointerUp, [onUp = call(up)](const PointerEventData&) { onUp(); });
        return slider;
    };
    gc->accelerateSlider.Reset(bind(
        UIFactory::CreateSlider(driving, "accelerateSlider", {1, 0}, {-140, 360}, {150, 560}, -0.2f, 1.0f, 0.0f, true),
        &GameController::AccelerateSlider, &GameController::AccelerateSliderDown, &GameController::AccelerateSliderUp));
    Slider* steering = Pinned(UIFactory::CreateSlider(driving, "steeringSlider", {0, 0}, {kEdge, 140}, {kSteeringLength, 120},
                                                      -1.0f, 1.0f, 0.0f),
                              {0, 0.5f});
    // On a narrow screen it ends short of the middle, clear of the column on the right.
    auto* fit = steering->gameObject()->AddComponent<FitToCanvas>();
    fit->preferred = {kSteeringLength, 120};
    fit->fraction = {0.5f, 0};
    fit->margin = {kEdge, 0};
    gc->steeringSlider.Reset(bind(steering, &GameController::SteerSlider, &GameController::SteerSliderDown,
                              &GameController::SteerSliderUp));
}

// Camera and vehicle change at the top right, get out at the foot of the column beside the throttle.
void BuildDrivingButtons(GameObject* driving, GameController* gc, const Call& call) {
    LocalizedButton(driving, "ChangeCamerButton", TextKeys::camera, {1, 1}, {-220, -90}, {360, 100},
                    call(&GameController::ChangeCamerButton), kButtonDark);
    gc->changeTractorButton.Reset(LocalizedButton(driving, "changeTractorButton", TextKeys::changeVehicle, {1, 1}, {-220, -200},
                                              {360, 100}, call(&GameController::ChangeTractor), kButtonDark)
                                  ->gameObject());
    gc->exitTractorButton.Reset(Pinned(LocalizedButton(driving, "exitTractorButton", TextKeys::getOut, {1, 0}, {-kColumnRight, 60},
                                                   {kColumnWidth, 110}, call(&GameController::ExitTractor), kGetInOut),
                                   {1, 0})
                                ->gameObject());
}

// The work controls, up the column above get out. The controller shows each one when what is hitched
// allows it; the read-outs that belong to one travel with it: the work icon on the work button, the
// seed icon on the change-seed button, the "2/3" index on the index button.
void BuildWorkButtons(GameObject* driving, GameController* gc) {
    float y = 190;
    auto next = [&](std::string_view name, std::string_view key) {
        Button* b = Pinned(LocalizedButton(driving, name, key, {1, 0}, {-kColumnRight, y}, {kColumnWidth, 85}, {}), {1, 0});
        y += 95;
        return b;
    };
    gc->attachButton.Reset(next("attachButton", TextKeys::attach)->gameObject());
    Button* index = next("indexButton", TextKeys::next);
    gc->indexButton.Reset(index->gameObject());
    gc->activeImplementIndexText.Reset(Pinned(UIFactory::CreateLabel(index->gameObject(), "activeImplementIndexText", "1/0", {1, 0.5f},
                                                                 {-12, 0}, {80, 60}, 32, Color::white(), TextAlignment::MiddleRight),
                                          {1, 0.5f}));
    Button* work = next("workButton", TextKeys::startWork);
    gc->workButton.Reset(work->gameObject());
    Image* workIcon = UIFactory::CreateImage(work->gameObject(), "workIcon", {0, 0.5f}, {-40, 0}, {64, 64}, Color::white());
    workIcon->SetSprite(WorkIcon());
    gc->workIcon.Reset(workIcon);
    Button* seedButton = next("changeSeedButton", TextKeys::seed);
    gc->changeSeedButton.Reset(seedButton->gameObject());
    Image* seed = UIFactory::CreateImage(seedButton->gameObject(), "seedIcon", {0, 0.5f}, {-40, 0}, {64, 64}, Color::white());
    seed->SetSprite(SeedIcon());
    gc->seedIcon.Reset(seed);
    gc->pipeOpenClose.Reset(next("pipeOpenClose", TextKeys::unload)->gameObject());
    gc->pipeOpenClose->SetActive(false);
    for (const auto& b : {gc->attachButton, gc->indexButton, gc->workButton, gc->changeSeedButton}) b->SetActive(false);
}

// The speed box above the steering slider, and the load bar with the icon of the loaded crop at the top,
// below the corner buttons (the bar group shows only while something with a load is hitched or the
// vehicle has a tank).
void BuildGauges(GameObject* driving, GameController* gc) {
    Image* speed = Pinned(Backdrop(driving, "SpeedBackdrop", {0, 0}, {kEdge, 220}, {280, 140}, kPanel), {0, 0});
    TextLabel* kph = UIFactory::CreateLabel(speed->gameObject(), "kphText", "00", {0.5f, 1}, {0, -50}, {260, 90}, 80);
    kph->fontStyle = FontStyle::Bold;
    gc->kphText.Reset(kph);
    Localized(speed->gameObject(), TextKeys::kilometresPerHour, {0.5f, 0}, {0, 22}, {200, 36}, 28);

    GameObject* bar = Backdrop(driving, "fillVolumeBar", {0.5f, 1}, {40, -300}, {400, 64}, kPanel)->gameObject();
    gc->fillVolumeBar.Reset(bar);
    Image* barFill = UIFactory::CreateImage(bar, "volumePercentageBar", {0, 0.5f}, {12, 0}, {376, 40}, {0.95f, 0.7f, 0.1f, 1});
    barFill->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    barFill->transform()->SetLocalScale({0, 1, 1});
    gc->volumePercentageBar.Reset(barFill->GetComponent<RectTransform>());
    gc->volumePercentageText.Reset(UIFactory::CreateLabel(bar, "volumePercentageText", "%0", {0.5f, 0.5f}, {0, 0}, {200, 50}, 36));
    Image* crop = UIFactory::CreateImage(bar, "cropIcon", {0, 0.5f}, {-44, 0}, {72, 72}, Color::white());
    crop->SetSprite(gc->cropIcons.front());
    gc->cropIcon.Reset(crop);
    bar->SetActive(false);
}

void BuildDrivingPanel(GameObject* root, GameController* gc, const Call& call) {
    GameObject* driving = Panel(root, "vehicleControlPanel");
    gc->vehicleControlPanel.Reset(driving);
    BuildDrivingSliders(driving, gc, call);
    BuildDrivingButtons(driving, gc, call);
    BuildWorkButtons(driving, gc);
    BuildGauges(driving, gc);
    driving->SetActive(false);
}

// ---- The clock: the day-night cycle on the Canvas, its HH:MM in the top left under the F1 hint, one
// label on each control panel, so it shows walking and driving alike.
void BuildClockLabels(GameObject* root, GameController* gc) {
    auto* dayNight = root->AddComponent<DayNightManager>();
    auto label = [](GameObject* panel, std::string_view name) {
        Image* box = Pinned(Backdrop(panel, "ClockBackdrop", {0, 1}, {24, -178}, {190, 70}, kPanel), {0, 1});
        box->raycastTarget = false;
        TextLabel* text = UIFactory::CreateLabel(box->gameObject(), name, "00:00", {0.5f, 0.5f}, {0, 0}, {180, 64}, 48);
        text->fontStyle = FontStyle::Bold;
        return text;
    };
    dayNight->clock.Reset(label(gc->playerControlPanel.get(), "clock"));
    dayNight->clock2.Reset(label(gc->vehicleControlPanel.get(), "clock2"));
}

// ---- Always there: pause and, under it, the F1 hint.
void BuildCornerControls(GameObject* root, const Call& call) {
    LocalizedButton(root, "PauseButton", TextKeys::pause, {0, 1}, {120, -70}, {200, 90}, call(&GameController::PauseButton),
                    kButtonDark);
    Pinned(Localized(root, TextKeys::helpToggle, {0, 1}, {24, -140}, {380, 40}, 24, TextAlignment::MiddleLeft), {0, 0.5f})
        ->raycastTarget = false;
}

void BuildPauseMenu(GameObject* root, GameController* gc, const Call& call) {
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
}

void BuildStoreMenu(GameObject* root, GameController* gc, const Call& call) {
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
    select->gameObject()->AddComponent<ButtonTextColorChanger>();
    gc->colorConfigIcon.Reset(UIFactory::CreateImage(store->gameObject(), "colorConfigIcon", {0.5f, 0}, {-400, 100}, {80, 80}, Color::white()));
    LocalizedButton(store->gameObject(), "CloseStore", TextKeys::close, {1, 1}, {-170, -80}, {260, 100}, call(&GameController::CloseStore),
                    kButtonDark);
    store->gameObject()->SetActive(false);
}

void BuildMissionCompletedPanel(GameObject* root, GameController* gc) {
    Image* completed = UIFactory::CreatePanel(root, "levelCompletedPanel", {0, 0, 0, 0.6f});
    gc->levelCompletedPanel.Reset(completed->gameObject());
    Localized(completed->gameObject(), TextKeys::missionComplete, {0.5f, 0.5f}, {0, 0}, {1000, 120}, 72);
    completed->gameObject()->SetActive(false);
}

void BuildMap(GameObject* root, GameController* gc) {
    Image* map = UIFactory::CreateImage(root, "mapImage", {0.5f, 0.5f}, {0, 0}, {800, 800}, {0.3f, 0.45f, 0.2f, 1});
    Image* playerIcon = UIFactory::CreateImage(map->gameObject(), "playerIcon", {0.5f, 0.5f}, {0, 0}, {30, 30}, {1, 0.2f, 0.1f, 1});
    playerIcon->SetSprite(ProceduralSprites::Circle());
    gc->mapImage.Reset(map);
    map->gameObject()->SetActive(false);
}

// ---- The frame rate, small under the clock; after the menus, so it still reads while paused.
void BuildFrameRate(GameObject* root) {
    TextLabel* fps = Pinned(UIFactory::CreateLabel(root, "fpsText", "", {0, 1}, {24, -272}, {120, 34}, 24, {1, 1, 1, 0.7f},
                                                   TextAlignment::MiddleLeft),
                            {0, 0.5f});
    fps->gameObject()->AddComponent<FpsCounter>()->label.Reset(fps);
}

// ---- F1 help: the last child of the canvas, so it draws over everything else; a card that shrinks
// to fit a small or upright screen, nearly opaque so nothing under it reads through.
void BuildHelpOverlay(GameObject* root) {
    Image* help = Backdrop(root, "HelpOverlay", {0.5f, 0.5f}, {0, 0}, {1100, 820}, kHelpCard);
    auto* fit = help->gameObject()->AddComponent<FitToCanvas>();
    fit->preferred = {1100, 820};
    fit->margin = {40, 40};
    Localized(help->gameObject(), TextKeys::helpTitle, {0.5f, 1}, {0, -60}, {900, 80}, 56);
    const std::string_view lines[] = {TextKeys::helpAccelerate, TextKeys::helpSteer,  TextKeys::helpWalk,
                                      TextKeys::helpEnterLeave, TextKeys::helpCamera, TextKeys::helpChangeVehicle,
                                      TextKeys::helpJump,       TextKeys::helpFlashlight, TextKeys::helpBack,
                                      TextKeys::helpLook};
    float y = -150;
    for (std::string_view key : lines) {
        TextLabel* line = Localized(help->gameObject(), key, {0.5f, 1}, {0, y}, {0, 56}, 36, TextAlignment::MiddleLeft);
        // As wide as the card, less a margin each side.
        auto* rect = line->GetComponent<RectTransform>();
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {-100, 56};
        y -= 62;
    }
    help->gameObject()->SetActive(false);
    root->AddComponent<HelpOverlayToggle>()->overlay.Reset(help->gameObject());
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
    const Call call = CallsOn(gc);

    gc->player = setup.player;
    gc->playerSpawnPoint.Reset(setup.playerSpawnPoint);
    gc->vehicleSpawnArea.Reset(setup.vehicleSpawnArea);
    gc->attachDetachSound = HitchClunkClip();
    gc->cropIcons = CropIcons();

    // In drawing order: later panels draw over earlier ones.
    BuildWalkingPanel(root, gc, call);
    BuildDrivingPanel(root, gc, call);
    BuildClockLabels(root, gc);
    BuildCornerControls(root, call);
    BuildPauseMenu(root, gc, call);
    BuildStoreMenu(root, gc, call);
    BuildMissionCompletedPanel(root, gc);
    BuildMap(root, gc);
    BuildFrameRate(root);
    BuildHelpOverlay(root);

    BindFarmKeys();
    return gc;
}

} // namespace farming
