#include "content/farm/FarmHud.h"
#include "content/farm/FarmTerrain.h"
#include "content/farm/GuidePanel.h"
#include "content/farm/FieldPlan.h"
#include "content/farm/HitchMarker.h"
#include "content/farm/RestartPanel.h"
#include "content/farm/StorePanel.h"

#include "content/common/FarmIcons.h"
#include "content/common/FarmSounds.h"
#include "content/common/LoadingPanel.h"
#include "content/common/Widgets.h"

#include "game/farm/BackKeyRouter.h"
#include "game/specializations/FarmAccount.h"
#include "game/farm/DayNightManager.h"
#include "game/farm/FieldEntryLine.h"
#include "game/farm/MoneyReadouts.h"
#include "game/farm/GameController.h"
#include "game/farm/WorkButtonCaption.h"
#include "game/fields/GrainPipeButton.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/ButtonTextColorChanger.h"
#include "game/frontend/FpsCounter.h"
#include "game/frontend/TextKeys.h"
#include "game/frontend/TextUpdater.h"
#include "game/specializations/CustomColors.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/TractorController.h"
#include "game/vehicles/UprightReset.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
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
#include <cmath>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
constexpr float kEdge = 60;            // margin to the screen's edge
constexpr float kColumnWidth = 240;    // the column beside the accelerate slider
constexpr float kColumnRight = 240;    // its right edge, from the screen's right edge
constexpr float kSteeringLength = 540; // at most; less on narrow screens (see FitToCanvas)

// Shows and hides the help overlay with F1 (unscaled: it works while the game is paused too).
class HelpOverlayToggle : public Component {
public:
    Handle<GameObject> overlay;
    void Update() override {
        if (Input::GetKeyDown("F1"))
            if (GameObject* o = overlay.get()) o->SetActive(!o->activeSelf());
    }
};

using Call = content::ControllerCalls<GameController>;

// ---- Walking: the stick at the bottom left, jump, flashlight and get in at the bottom right.
void BuildWalkingPanel(GameObject* root, GameController* gc, const Call& call) {
    GameObject* walking = Panel(root, "playerControlPanel");
    gc->playerControlPanel.Reset(walking);
    Joystick* stick = UIFactory::CreateJoystick(walking, "playerMoveJoyStick", {0, 0}, {250, 260}, 320);
    stick->deadZone = 0.1f;
    gc->playerMoveJoyStick.Reset(stick);
    LocalizedButton(walking, "PlayerJump", TextKeys::jump, {1, 0}, {-170, 170}, {220, 180},
                    call(&GameController::PlayerJump));
    LocalizedButton(walking, "PlayerFlasLight", TextKeys::flashlight, {1, 0}, {-430, 130}, {250, 110},
                    call(&GameController::PlayerFlasLight), kButtonDark);
    gc->enterTractorButton.Reset(LocalizedButton(walking, "enterTractorButton", TextKeys::getIn, {1, 0},
                                                 {-300, 390}, {330, 130}, call(&GameController::EnterTractor),
                                                 kGetInOut)
                                     ->gameObject());
    gc->tractorChangeButton.Reset(LocalizedButton(walking, "tractorChangeButton", TextKeys::changeVehicle,
                                                  {1, 1}, {-230, -90}, {380, 100},
                                                  call(&GameController::ChangeTractor), kButtonDark)
                                      ->gameObject());
    BuildStoreButton(walking, call);
}

// The two driving sliders: a value change, a press and a release each reach one controller operation.
void BuildDrivingSliders(GameObject* driving, GameController* gc, const Call& call) {
    auto bind = [&call](Slider* slider, void (GameController::*changed)(), void (GameController::*down)(),
                        void (GameController::*up)()) {
        slider->onValueChanged.AddListener([onChange = call(changed)](float) { onChange(); });
        auto* events = slider->RequireComponent<EventTrigger>();
        events->AddEntry(PointerEventType::PointerDown,
                         [onDown = call(down)](const PointerEventData&) { onDown(); });
        events->AddEntry(PointerEventType::PointerUp, [onUp = call(up)](const PointerEventData&) { onUp(); });
        return slider;
    };
    gc->accelerateSlider.Reset(bind(UIFactory::CreateSlider(driving, "accelerateSlider", {1, 0}, {-140, 360},
                                                            {150, 560}, -0.2f, 1.0f, 0.0f, true),
                                    &GameController::AccelerateSlider, &GameController::AccelerateSliderDown,
                                    &GameController::AccelerateSliderUp));
    Slider* steering = Pinned(UIFactory::CreateSlider(driving, "steeringSlider", {0, 0}, {kEdge, 140},
                                                      {kSteeringLength, 120}, -1.0f, 1.0f, 0.0f),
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
    gc->changeTractorButton.Reset(LocalizedButton(driving, "changeTractorButton", TextKeys::changeVehicle,
                                                  {1, 1}, {-220, -200}, {360, 100},
                                                  call(&GameController::ChangeTractor), kButtonDark)
                                      ->gameObject());
    gc->exitTractorButton.Reset(
        Pinned(LocalizedButton(driving, "exitTractorButton", TextKeys::getOut, {1, 0}, {-kColumnRight, 60},
                               {kColumnWidth, 110}, call(&GameController::ExitTractor), kGetInOut),
               {1, 0})
            ->gameObject());
    // Shown only while the driven vehicle lies on its side or roof, in the middle where it is seen.
    GameObject* reset =
        LocalizedButton(
            driving, "resetVehicleButton", TextKeys::resetVehicle, {0.5f, 0.5f}, {0, -160}, {420, 110},
            [gc] {
                if (TractorController* v = gc->isWalking ? nullptr : gc->ActiveVehicle())
                    UprightReset::PutUpright(*v);
            },
            kGetInOut)
            ->gameObject();
    reset->SetActive(false);
    auto* control = driving->AddComponent<ResetVehicleControl>();
    control->button.Reset(reset);
    control->driven = [gc] { return gc->isWalking ? nullptr : gc->ActiveVehicle(); };
}

std::shared_ptr<Sprite> MapArrowSprite();

// Under the load bar, while a hitch is offered or a free one is in sight: an arrow to that hitch point,
// as seen from the driver's seat, and how far it is. The component sits on the driving panel, which is
// active whenever the marker could show.
void BuildHitchMarker(GameObject* driving, GameController* gc) {
    Image* box = Backdrop(driving, "hitchMarker", {0.5f, 1}, {40, -400}, {240, 80}, kPanel);
    box->raycastTarget = false;
    Image* arrow = UIFactory::CreateImage(box->gameObject(), "hitchMarkerArrow", {0, 0.5f}, {46, 0}, {60, 60},
                                          CustomColors::orange);
    arrow->SetSprite(MapArrowSprite());
    arrow->raycastTarget = false;
    TextLabel* label =
        UIFactory::CreateLabel(box->gameObject(), "hitchMarkerText", "0.0 m", {1, 0.5f}, {-80, 0}, {140, 60},
                               36, Color::white(), TextAlignment::MiddleRight);
    label->raycastTarget = false;
    auto* marker = driving->AddComponent<HitchMarker>();
    marker->gameController.Reset(gc);
    marker->marker.Reset(box->gameObject());
    marker->arrow.Reset(arrow->transform());
    marker->distanceText.Reset(label);
    // Hitch points sit on the implement layer: the cue's look round the vehicle sees nothing else.
    marker->cue = HitchCue({.layerMask = 1u << Layers::Implement});
    box->gameObject()->SetActive(false);
}

// For a few seconds when the vehicle drives onto a field: the crop and stage under it (FieldEntryLine).
// One line that takes a smaller size before it would wrap; the fields are told apart by the land plan.
// It keeps out of the view ahead: in the top band between the corner groups where the screen is wide
// enough, else (an upright screen, which has room down its middle) under the hitch marker, below the
// band the first-run guide's card takes there (down to 630 units from the top).
constexpr float kFieldLineWidth = 640;
constexpr float kFieldLineNarrowest = 480; // the top band's line at its narrowest
constexpr float kTopCornerClear = 544;     // each top corner's group, and a gap: the F1 hint's 24 + 500
class FieldLineLayout : public Component {
public:
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange() {
        auto* self = GetComponent<RectTransform>();
        Canvas* canvas = self ? self->canvas() : nullptr;
        if (!canvas) return;
        const float between = canvas->size().x - 2 * kTopCornerClear;
        const bool top = between >= kFieldLineNarrowest;
        const float width = top ? std::min(kFieldLineWidth, between) : kFieldLineWidth;
        self->anchoredPosition = top ? Vector2{0, -80} : Vector2{0, -680};
        self->sizeDelta = {width, 76};
        if (Transform* text = transform()->GetChild(0))
            text->gameObject()->GetComponent<RectTransform>()->sizeDelta = {width - 40, 64};
    }
};

void BuildFieldEntryLine(GameObject* driving, GameController* gc) {
    Image* box = Backdrop(driving, "fieldEntryLine", {0.5f, 1}, {0, -680}, {kFieldLineWidth, 76}, kPanel);
    box->raycastTarget = false;
    TextLabel* label = UIFactory::CreateLabel(box->gameObject(), "fieldEntryText", "", {0.5f, 0.5f}, {0, 0},
                                              {kFieldLineWidth - 40, 64}, 40);
    label->raycastTarget = false;
    label->wordWrap = false;
    label->bestFit = true;
    label->minFontSize = 20;
    box->gameObject()->AddComponent<FieldLineLayout>();
    auto* line = driving->AddComponent<FieldEntryLine>();
    line->box.Reset(box->gameObject());
    line->text.Reset(label);
    line->driven = [gc]() -> Transform* {
        TractorController* v = gc->isWalking ? nullptr : gc->ActiveVehicle();
        return v ? v->transform() : nullptr;
    };
    line->fieldAt = [](float x, float z) {
        const FieldOutline* f = FieldAt(x, z);
        return f ? static_cast<int>(f - kFieldPlan.data()) : -1;
    };
    box->gameObject()->SetActive(false);
}

// The work controls, up the column above get out. The controller shows each one when what is hitched
// allows it; the read-outs that belong to one travel with it: the work icon on the work button, the
// seed icon on the change-seed button, the "2/3" index on the index button.
void BuildWorkButtons(GameObject* driving, GameController* gc, const Call& call) {
    float y = 190;
    auto next = [&](std::string_view name, std::string_view key, std::function<void()> onClick) {
        Button* b = Pinned(LocalizedButton(driving, name, key, {1, 0}, {-kColumnRight, y}, {kColumnWidth, 85},
                                           std::move(onClick)),
                           {1, 0});
        y += 95;
        return b;
    };
    Button* attach = next("attachButton", TextKeys::attach, call(&GameController::AttachButton));
    gc->attachButton.Reset(attach->gameObject());
    Button* index = next("indexButton", TextKeys::next, call(&GameController::IndexButton));
    gc->indexButton.Reset(index->gameObject());
    gc->activeImplementIndexText.Reset(
        Pinned(UIFactory::CreateLabel(index->gameObject(), "activeImplementIndexText", "1/0", {1, 0.5f},
                                      {-12, 0}, {80, 60}, 32, Color::white(), TextAlignment::MiddleRight),
               {1, 0.5f}));
    // The caption keeps to the left of the "2/3".
    if (Transform* caption = index->transform()->GetChild(0))
        caption->gameObject()->GetComponent<RectTransform>()->Stretch(8, 0, 100, 0);
    Button* work = next("workButton", TextKeys::startWork, call(&GameController::WorkButton));
    gc->workButton.Reset(work->gameObject());
    Image* workIcon =
        UIFactory::CreateImage(work->gameObject(), "workIcon", {0, 0.5f}, {-40, 0}, {64, 64}, Color::white());
    workIcon->SetSprite(WorkIcon());
    gc->workIcon.Reset(workIcon);
    // On the panel, not the button: the caption is right the moment the button shows again.
    auto* caption = driving->AddComponent<WorkButtonCaption>();
    caption->gameController.Reset(gc);
    caption->caption.Reset(work->transform()->GetChild(0)->gameObject()->GetComponent<TextLabel>());
    Button* seedButton = next("changeSeedButton", TextKeys::seed, call(&GameController::ChangeSeed));
    gc->changeSeedButton.Reset(seedButton->gameObject());
    Image* seed = UIFactory::CreateImage(seedButton->gameObject(), "seedIcon", {0, 0.5f}, {-40, 0}, {64, 64},
                                         Color::white());
    seed->SetSprite(SeedIcon());
    gc->seedIcon.Reset(seed);
    // The combine's unloading pipe: out and back (GrainPipeButton shows it and gives its caption).
    auto* pipeControl = driving->AddComponent<GrainPipeButton>();
    Button* pipe = next("pipeOpenClose", TextKeys::unload, [control = Handle<GrainPipeButton>(pipeControl)] {
        if (GrainPipeButton* c = control.get()) c->Press();
    });
    gc->pipeOpenClose.Reset(pipe->gameObject());
    pipeControl->button.Reset(pipe->gameObject());
    pipeControl->caption.Reset(pipe->transform()->GetChild(0)->gameObject()->GetComponent<TextLabel>());
    pipeControl->driven = [gc] { return gc->isWalking ? nullptr : gc->ActiveVehicle(); };
    gc->pipeOpenClose->SetActive(false);
    for (const auto& b : {gc->attachButton, gc->indexButton, gc->workButton, gc->changeSeedButton})
        b->SetActive(false);
}

// The speed box above the steering slider, and the load bar with the icon of the loaded crop at the top,
// below the corner buttons (the bar group shows only while something with a load is hitched or the
// vehicle has a tank).
void BuildGauges(GameObject* driving, GameController* gc) {
    Image* speed =
        Pinned(Backdrop(driving, "SpeedBackdrop", {0, 0}, {kEdge, 220}, {280, 140}, kPanel), {0, 0});
    TextLabel* kph =
        UIFactory::CreateLabel(speed->gameObject(), "kphText", "00", {0.5f, 1}, {0, -52}, {260, 100}, 80);
    kph->fontStyle = FontStyle::Bold;
    gc->kphText.Reset(kph);
    Localized(speed->gameObject(), TextKeys::kilometresPerHour, {0.5f, 0}, {0, 22}, {200, 36}, 28);

    GameObject* bar =
        Backdrop(driving, "fillVolumeBar", {0.5f, 1}, {40, -300}, {400, 64}, kPanel)->gameObject();
    gc->fillVolumeBar.Reset(bar);
    Image* barFill = UIFactory::CreateImage(bar, "volumePercentageBar", {0, 0.5f}, {12, 0}, {376, 40},
                                            {0.95f, 0.7f, 0.1f, 1});
    barFill->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    barFill->transform()->SetLocalScale({0, 1, 1});
    gc->volumePercentageBar.Reset(barFill->GetComponent<RectTransform>());
    gc->volumePercentageText.Reset(
        UIFactory::CreateLabel(bar, "volumePercentageText", "%0", {0.5f, 0.5f}, {0, 0}, {200, 50}, 36));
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
    BuildWorkButtons(driving, gc, call);
    BuildGauges(driving, gc);
    BuildHitchMarker(driving, gc);
    BuildFieldEntryLine(driving, gc);
    driving->SetActive(false);
}

// ---- The clock: the day-night cycle on the Canvas, its HH:MM in the top left under the F1 hint, one
// label on each control panel, so it shows walking and driving alike.
void BuildClockLabels(GameObject* root, GameController* gc) {
    auto* dayNight = root->AddComponent<DayNightManager>();
    auto label = [](GameObject* panel, std::string_view name) {
        Image* box = Pinned(Backdrop(panel, "ClockBackdrop", {0, 1}, {24, -178}, {190, 70}, kPanel), {0, 1});
        box->raycastTarget = false;
        TextLabel* text =
            UIFactory::CreateLabel(box->gameObject(), name, "00:00", {0.5f, 0.5f}, {0, 0}, {180, 64}, 48);
        text->fontStyle = FontStyle::Bold;
        return text;
    };
    dayNight->clock.Reset(label(gc->playerControlPanel.get(), "clock"));
    dayNight->clock2.Reset(label(gc->vehicleControlPanel.get(), "clock2"));
}

// ---- The farm's money: the account on the Canvas and its balance beside the clock, one label on each
// control panel like the clock's. The scene sets the starting figure (FarmingScene, each mission).
void BuildMoneyLabels(GameObject* root, GameController* gc) {
    root->AddComponent<FarmAccount>();
    auto* readouts = root->AddComponent<MoneyReadouts>();
    auto label = [](GameObject* panel, std::string_view name) {
        Image* box = Pinned(Backdrop(panel, "MoneyBackdrop", {0, 1}, {230, -178}, {280, 70}, kPanel), {0, 1});
        box->raycastTarget = false;
        TextLabel* text =
            UIFactory::CreateLabel(box->gameObject(), name, "", {0.5f, 0.5f}, {0, 0}, {266, 64}, 40);
        text->fontStyle = FontStyle::Bold;
        text->bestFit = true;
        text->minFontSize = 24;
        text->wordWrap = false;
        text->SetColor({0.75f, 1.0f, 0.6f, 1});
        return text;
    };
    readouts->hudBalance.emplace_back(label(gc->playerControlPanel.get(), "moneyText"));
    readouts->hudBalance.emplace_back(label(gc->vehicleControlPanel.get(), "moneyText2"));
}

// ---- Always there: pause and, under it, the F1 hint.
void BuildCornerControls(GameObject* root, const Call& call) {
    LocalizedButton(root, "PauseButton", TextKeys::pause, {0, 1}, {120, -70}, {200, 90},
                    call(&GameController::PauseButton), kButtonDark);
    // One line in every language, clear of the clock under it; it takes a smaller size before it would
    // wrap onto the clock. It keeps within the top band the store lays over the corner.
    TextLabel* hint = Pinned(
        Localized(root, TextKeys::helpToggle, {0, 1}, {24, -133}, {500, 32}, 24, TextAlignment::MiddleLeft),
        {0, 0.5f});
    hint->raycastTarget = false;
    hint->wordWrap = false;
    hint->bestFit = true;
    hint->minFontSize = 16;
}

// ---- The pause menu: the title at the top, the map of the farm with the player's arrow, and a column
// of controls: resume, the clock's speed, save, main menu, restart. Side by side where the screen is
// wide enough, the map above the column on an upright screen (PauseMenuLayout).
constexpr float kPauseTitleBand = 150;   // from the top edge, the title's band
constexpr float kPauseColumnWidth = 620; // the card behind the controls
constexpr float kPauseColumnHeight = 700;
constexpr float kPauseControlWidth = 540; // the buttons on it
constexpr float kPauseGap = 60;           // between the map and the column
constexpr float kPauseMargin = 60;        // to the screen's edges
constexpr float kMapPreferred = 780;      // the map's side, at most
constexpr float kMapFrame = 12;           // the frame round the map
constexpr int kMapTexels = 256;           // the map picture's side: 2 m a texel

// Places the map and the control column by the canvas's shape, whenever the menu shows and the screen
// changes size.
class PauseMenuLayout : public Component {
public:
    Handle<RectTransform> mapFrame;
    Handle<RectTransform> controls;
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

    void Arrange() {
        auto* self = GetComponent<RectTransform>();
        Canvas* canvas = self ? self->canvas() : nullptr;
        RectTransform* frame = mapFrame.get();
        RectTransform* column = controls.get();
        if (!canvas || !frame || !column) return;
        const Vector2 space = canvas->size();
        const float below = space.y - kPauseTitleBand - kPauseMargin; // height under the title
        float side = std::min(kMapPreferred, below);
        Vector2 mapAt, columnAt;
        if (space.x >= side + kPauseGap + kPauseColumnWidth + 2 * kPauseMargin) {
            const float width = side + kPauseGap + kPauseColumnWidth;
            const float middle = -kPauseTitleBand * 0.5f + kPauseMargin * 0.5f;
            mapAt = {-width * 0.5f + side * 0.5f, middle};
            columnAt = {width * 0.5f - kPauseColumnWidth * 0.5f, middle};
        } else {
            side = std::max(0.0f, std::min({kMapPreferred, space.x - 2 * kPauseMargin,
                                            below - kPauseGap - kPauseColumnHeight}));
            const float height = side + kPauseGap + kPauseColumnHeight;
            const float top = space.y * 0.5f - kPauseTitleBand - (below - height) * 0.5f;
            mapAt = {0, top - side * 0.5f};
            columnAt = {0, top - side - kPauseGap - kPauseColumnHeight * 0.5f};
        }
        frame->anchoredPosition = mapAt;
        frame->sizeDelta = {side, side};
        column->anchoredPosition = columnAt;
    }
};

// A top view of the farm: the ground's colour by its splat weights (grass, soil, gravel, the field),
// lit from the north-west by the slope of the heights so hills and the bank at the fence read. Texel
// (i, j) lies over world x and z the way the terrain's own texels do, row 0 at the south edge, so the
// picture drawn with row 0 at the bottom matches the icon's texel position.
std::shared_ptr<Texture2D> PaintFarmMap(const Terrain& terrain) {
    const TerrainData& data = *terrain.terrainData();
    const int n = kMapTexels;
    auto picture = std::make_shared<Texture2D>(n, n, TextureFormat::RGBA8, false);
    picture->name = "FarmMap";
    const int samples = data.heightmapResolution();
    const int splat = data.alphamapResolution();
    const uint8_t* ground = data.alphamapTexture(0)->data32();
    const uint8_t* field = data.alphamapTexture(3)->data32();
    const Vector3 size = data.size();
    const float cell = size.x / static_cast<float>(samples - 1);
    auto height = [&](int x, int z) { return data.GetHeight(x, z); }; // clamped to the grid
    const Vector3 light = Vector3(-1.0f, 1.6f, 1.0f).normalized();
    const Color grass{0.34f, 0.53f, 0.22f, 1}, soil{0.58f, 0.45f, 0.3f, 1}, gravel{0.66f, 0.63f, 0.57f, 1};
    const Color fieldGround{0.5f, 0.37f, 0.23f, 1};
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float u = (i + 0.5f) / n, v = (j + 0.5f) / n;
            const int sx = std::min(static_cast<int>(u * splat), splat - 1),
                      sz = std::min(static_cast<int>(v * splat), splat - 1);
            const uint8_t* w = ground + (static_cast<size_t>(sz) * splat + sx) * 4;
            const float total = static_cast<float>(w[0] + w[1] + w[2]);
            Color c = grass;
            if (total > 0)
                c = (grass * static_cast<float>(w[0]) + soil * static_cast<float>(w[1]) +
                     gravel * static_cast<float>(w[2])) *
                    (1.0f / total);
            const uint8_t* f = field + (static_cast<size_t>(sz) * splat + sx) * 4;
            if (f[3] > 127) {
                // Worked ground shows its state a little: ploughed darker, sown greener.
                c = fieldGround;
                if (f[0] > 127 && f[1] < 128) c = c * 0.82f;
                if (f[2] > 127 && f[0] < 128) c = Color::Lerp(c, grass, 0.35f);
                // Faint furrows along the field, so it reads as a field at a glance.
                if ((j / 2) % 2 == 0) c = c * 0.93f;
            }
            const int hx = static_cast<int>(u * (samples - 1) + 0.5f),
                      hz = static_cast<int>(v * (samples - 1) + 0.5f);
            const float dx = (height(hx + 1, hz) - height(hx - 1, hz)) / (2 * cell);
            const float dz = (height(hx, hz + 1) - height(hx, hz - 1)) / (2 * cell);
            const Vector3 normal = Vector3(-dx, 1.0f, -dz).normalized();
            // Flat ground keeps its colour; slopes facing the light brighten, the others darken.
            const float shade =
                std::clamp(0.25f + 0.75f * Vector3::Dot(normal, light) / light.y, 0.45f, 1.25f);
            const float rise = std::clamp((height(hx, hz) - kPlateauHeight) / 20.0f, 0.0f, 1.0f);
            c = c * (shade * (0.95f + 0.12f * rise));
            c.a = 1;
            Color{std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1}
                .ToRGBA8(&rgba[(static_cast<size_t>(j) * n + i) * 4]);
        }
    picture->SetPixels32(rgba.data());
    picture->Apply(false);
    return picture;
}

// The player's mark on the map: an arrow pointing up the picture (+Z) with a dark rim, white inside so
// the image's colour tints it; the controller turns it to the heading.
std::shared_ptr<Sprite> MapArrowSprite() {
    constexpr int n = 64;
    auto texture = std::make_shared<Texture2D>(n, n, TextureFormat::RGBA8, false);
    texture->name = "MapArrow";
    // Distance from a point to the arrow's outline (negative inside): tip, right wing, notch, left wing.
    const Vector2 corners[4] = {{32, 62}, {51, 5}, {32, 19}, {13, 5}};
    auto inside = [&](float x, float y) {
        bool in = false;
        for (int a = 0, b = 3; a < 4; b = a++) {
            const Vector2 p = corners[a], q = corners[b];
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) in = !in;
        }
        return in;
    };
    auto edge = [&](float x, float y) {
        float best = 1e9f;
        for (int a = 0, b = 3; a < 4; b = a++) {
            const Vector2 p = corners[a], q = corners[b], d{q.x - p.x, q.y - p.y};
            const float t =
                std::clamp(((x - p.x) * d.x + (y - p.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
            const float ex = p.x + t * d.x - x, ey = p.y + t * d.y - y;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
        return best;
    };
    const Color kRim{0.08f, 0.08f, 0.08f, 1};
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = inside(px, py) ? -edge(px, py) : edge(px, py);
            Color c{0, 0, 0, 0};
            // White inside, a dark rim of about 4 texels across the outline, soft at both of its edges.
            if (d < -2.5f)
                c = Color::Lerp(kRim, Color::white(), std::clamp(-2.5f - d, 0.0f, 1.0f));
            else if (d < 1.5f)
                c = Color{kRim.r, kRim.g, kRim.b, std::clamp(1.5f - d, 0.0f, 1.0f)};
            c.ToRGBA8(&rgba[(static_cast<size_t>(y) * n + x) * 4]);
        }
    texture->SetPixels32(rgba.data());
    texture->Apply(false);
    return Sprite::Create(texture, "MapArrow");
}

// The map: a framed picture of the farm; its first child is the player's arrow, anchored at the
// picture's lower left corner so a texel position scaled to the picture's size lands on it.
void BuildMap(GameObject* menu, GameController* gc, PauseMenuLayout* layout) {
    Image* frame = Backdrop(menu, "mapFrame", {0.5f, 0.5f}, {0, 0}, {kMapPreferred, kMapPreferred}, kPanel);
    Image* map =
        UIFactory::CreateImage(frame->gameObject(), "mapImage", {0.5f, 0.5f}, {0, 0}, {0, 0}, Color::white());
    map->GetComponent<RectTransform>()->Stretch(kMapFrame, kMapFrame, kMapFrame, kMapFrame);
    if (const Terrain* terrain = TerrainDatas::terrain.get(); terrain && terrain->terrainData())
        map->SetSprite(Sprite::Create(PaintFarmMap(*terrain), "FarmMap"));
    else
        map->SetColor({0.34f, 0.53f, 0.22f, 1});
    map->raycastTarget = false;
    Image* icon = UIFactory::CreateImage(map->gameObject(), "playerIcon", {0, 0}, {0, 0}, {64, 64},
                                         {1.0f, 0.5f, 0.1f, 1});
    icon->SetSprite(MapArrowSprite());
    icon->raycastTarget = false;
    gc->mapImage.Reset(map);
    layout->mapFrame.Reset(frame->GetComponent<RectTransform>());

    // The balance and the day's prices in the map's top left corner, over the yard's far side.
    Image* ledger = UIFactory::CreateImage(frame->gameObject(), "ledgerCard", {0, 1}, {0, 0}, {300, 262},
                                           {0.02f, 0.03f, 0.04f, 0.78f});
    ledger->raycastTarget = false;
    Pinned(ledger, {0, 1})->GetComponent<RectTransform>()->anchoredPosition = {kMapFrame + 8, -kMapFrame - 8};
    TextLabel* balance =
        UIFactory::CreateLabel(ledger->gameObject(), "balanceText", "", {0.5f, 1}, {0, -24}, {280, 40}, 30,
                               {0.75f, 1.0f, 0.6f, 1}, TextAlignment::MiddleLeft);
    balance->fontStyle = FontStyle::Bold;
    balance->bestFit = true;
    balance->minFontSize = 18;
    balance->wordWrap = false;
    balance->raycastTarget = false;
    TextLabel* prices =
        UIFactory::CreateLabel(ledger->gameObject(), "priceListText", "", {0.5f, 1}, {0, -148}, {280, 204},
                               24, Color::white(), TextAlignment::UpperLeft);
    prices->bestFit = true;
    prices->minFontSize = 14;
    prices->raycastTarget = false;
    if (auto* readouts = gc->GetComponent<MoneyReadouts>()) {
        readouts->pauseBalance.Reset(balance);
        readouts->priceList.Reset(prices);
    }
}

// Resume, the clock's speed (caption and "x 5" on one line, the slider under them), save, main menu,
// restart, top to bottom.
void BuildPauseControls(GameObject* menu, GameController* gc, const Call& call, PauseMenuLayout* layout) {
    Image* card = Backdrop(menu, "pauseControls", {0.5f, 0.5f}, {0, 0},
                           {kPauseColumnWidth, kPauseColumnHeight}, kPanel);
    card->raycastTarget = false;
    GameObject* c = card->gameObject();
    const float w = kPauseControlWidth;
    LocalizedButton(c, "resumeButton", TextKeys::resume, {0.5f, 1}, {0, -95}, {w, 110},
                    call(&GameController::BackButton));
    const float inset = (kPauseColumnWidth - w) * 0.5f;
    Pinned(Localized(c, TextKeys::timeSpeed, {0, 1}, {inset, -210}, {360, 60}, 38, TextAlignment::MiddleLeft),
           {0, 0.5f});
    // It starts at step 2, the clock's own starting speed of 12 s a game minute.
    const auto& steps = gc->pause().settings.timeSpeedSteps;
    const TimeSpeedStep& start = steps[1];
    TextLabel* label =
        Pinned(UIFactory::CreateLabel(c, "timeMultiplierText", start.label, {1, 1}, {-inset, -210}, {180, 60},
                                      40, Color::white(), TextAlignment::MiddleRight),
               {1, 0.5f});
    label->fontStyle = FontStyle::Bold;
    gc->timeMultiplierText.Reset(label);
    Slider* speed = UIFactory::CreateSlider(c, "timeSpeedChanger", {0.5f, 1}, {0, -280}, {w - 40, 70},
                                            steps.front().value, steps.back().value, start.value);
    speed->SetWholeNumbers(true);
    speed->onValueChanged.AddListener(
        [onChange = call(&GameController::TimeSpeedChanger)](float) { onChange(); });
    gc->timeSpeedChanger.Reset(speed);
    // Saving says itself whether it worked (a toast); the button has nothing to add.
    LocalizedButton(c, "saveButton", TextKeys::save, {0.5f, 1}, {0, -395}, {w, 100},
                    [gcH = Handle<GameController>(gc)] {
                        if (GameController* g = gcH.get()) g->SaveGame();
                    });
    LocalizedButton(c, "homeButton", TextKeys::mainMenu, {0.5f, 1}, {0, -515}, {w, 100},
                    call(&GameController::GotoHomePage), kButtonDark);
    LocalizedButton(c, "restartButton", TextKeys::restart, {0.5f, 1}, {0, -635}, {w, 100},
                    call(&GameController::RestartGame), kButtonDark);
    layout->controls.Reset(card->GetComponent<RectTransform>());
}

void BuildPauseMenu(GameObject* root, GameController* gc, const Call& call) {
    Image* pause = UIFactory::CreatePanel(root, "pauseMenu", {0.02f, 0.03f, 0.04f, 0.86f});
    GameObject* menu = pause->gameObject();
    gc->pauseMenu.Reset(menu);
    auto* layout = menu->AddComponent<PauseMenuLayout>();
    TextLabel* title =
        Localized(menu, TextKeys::paused, {0.5f, 1}, {0, -kPauseTitleBand * 0.5f}, {1000, 100}, 68);
    title->fontStyle = FontStyle::Bold;
    // Across the screen less a margin each side, however narrow it is.
    auto* titleRect = title->GetComponent<RectTransform>();
    titleRect->anchorMin = {0, 1};
    titleRect->anchorMax = {1, 1};
    titleRect->sizeDelta = {-2 * kPauseMargin, 100};
    title->bestFit = true;
    title->minFontSize = 40;
    BuildMap(menu, gc, layout);
    BuildPauseControls(menu, gc, call, layout);
    menu->SetActive(false);
}

void BuildMissionCompletedPanel(GameObject* root, GameController* gc) {
    Image* completed = UIFactory::CreatePanel(root, "levelCompletedPanel", {0, 0, 0, 0.6f});
    gc->levelCompletedPanel.Reset(completed->gameObject());
    // A finished mission stands still under it; the back key must not pause and resume it into motion.
    if (BackKeyRouter* backKey = root->GetComponent<BackKeyRouter>())
        backKey->holdsTime.emplace_back(completed->gameObject());
    TextLabel* title =
        Localized(completed->gameObject(), TextKeys::missionComplete, {0.5f, 0.5f}, {0, 0}, {1000, 120}, 72);
    // Across the screen less a margin each side, however narrow it is.
    auto* rect = title->GetComponent<RectTransform>();
    rect->anchorMin = {0, 0.5f};
    rect->anchorMax = {1, 0.5f};
    rect->sizeDelta = {-2 * kPauseMargin, 120};
    title->bestFit = true;
    title->minFontSize = 40;
    completed->gameObject()->SetActive(false);
}

// ---- The frame rate, small under the clock; after the menus, so it still reads while paused.
void BuildFrameRate(GameObject* root) {
    TextLabel* fps = Pinned(UIFactory::CreateLabel(root, "fpsText", "", {0, 1}, {24, -272}, {120, 34}, 24,
                                                   {1, 1, 1, 0.7f}, TextAlignment::MiddleLeft),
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
    const std::string_view lines[] = {
        TextKeys::helpAccelerate, TextKeys::helpSteer,         TextKeys::helpWalk, TextKeys::helpEnterLeave,
        TextKeys::helpCamera,     TextKeys::helpChangeVehicle, TextKeys::helpJump, TextKeys::helpFlashlight,
        TextKeys::helpAttachWork, TextKeys::helpIndexSeed,     TextKeys::helpBack, TextKeys::helpLook};
    float y = -150;
    for (std::string_view key : lines) {
        TextLabel* line =
            Localized(help->gameObject(), key, {0.5f, 1}, {0, y}, {0, 56}, 36, TextAlignment::MiddleLeft);
        // One line each: a long one takes a smaller size on a narrow card instead of wrapping onto the next.
        line->wordWrap = false;
        line->bestFit = true;
        line->minFontSize = 20;
        // As wide as the card, less a margin each side.
        auto* rect = line->GetComponent<RectTransform>();
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {-100, 56};
        y -= 56;
    }
    help->gameObject()->SetActive(false);
    root->AddComponent<HelpOverlayToggle>()->overlay.Reset(help->gameObject());
    // It draws over everything, so the back key closes it before anything under it.
    if (BackKeyRouter* backKey = root->GetComponent<BackKeyRouter>())
        backKey->closesFirst.insert(backKey->closesFirst.begin(), Handle<GameObject>(help->gameObject()));
}

} // namespace

void BindFarmKeys() {
    KeyBindings::Clear();
    // Driving: the sliders move while a key is held; releasing it releases the slider, which then
    // springs back the way a finger's release makes it.
    // The throttle steps in notches that stay when the key is let go: a tenth of full speed forward,
    // a quarter of full reverse back (the slider's reverse side is amplified five times).
    for (const char* key : {"W", "Up"})
        KeyBindings::BindSliderNotches(key, "accelerateSlider", +1, 10, 4);
    for (const char* key : {"S", "Down"})
        KeyBindings::BindSliderNotches(key, "accelerateSlider", -1, 10, 4);
    for (const char* key : {"D", "Right"})
        KeyBindings::BindSlider(key, "steeringSlider", +1, 1.0f);
    for (const char* key : {"A", "Left"})
        KeyBindings::BindSlider(key, "steeringSlider", -1, 1.0f);
    // Walking: the same letters deflect the joystick (only the visible panel's controls answer).
    KeyBindings::BindJoystick("W", "A", "S", "D", "playerMoveJoyStick");
    KeyBindings::BindButton("E", "enterTractorButton");
    KeyBindings::BindButton("E", "exitTractorButton");
    KeyBindings::BindButton("X", "resetVehicleButton");
    KeyBindings::BindButton("C", "ChangeCamerButton");
    KeyBindings::BindButton("Tab", "changeTractorButton");
    KeyBindings::BindButton("Tab", "tractorChangeButton");
    KeyBindings::BindButton("Space", "PlayerJump");
    KeyBindings::BindButton("F", "PlayerFlasLight");
    // The work buttons, while driving.
    KeyBindings::BindButton("Q", "attachButton");
    KeyBindings::BindButton("R", "workButton");
    KeyBindings::BindButton("T", "indexButton");
    KeyBindings::BindButton("G", "changeSeedButton");
    KeyBindings::BindButton("U", "pipeOpenClose");
}

GameController* BuildFarmCanvas(const FarmHudSetup& setup) {
    Canvas* canvas = UIFactory::CreateCanvas(WellKnownNames::canvas);
    GameObject* root = canvas->gameObject();
    auto* gc = root->AddComponent<GameController>();
    root->AddComponent<BackKeyRouter>();
    const Call call = content::CallsOn(gc);

    gc->player = setup.player;
    gc->playerSpawnPoint.Reset(setup.playerSpawnPoint);
    gc->vehicleSpawnArea.Reset(setup.vehicleSpawnArea);
    gc->attachDetachSound = HitchClunkClip();
    gc->cropIcons = CropIcons();

    // In drawing order: later panels draw over earlier ones.
    BuildWalkingPanel(root, gc, call);
    BuildDrivingPanel(root, gc, call);
    BuildClockLabels(root, gc);
    BuildMoneyLabels(root, gc);
    BuildCornerControls(root, call);
    BuildGuidePanel(root, gc);
    BuildPauseMenu(root, gc, call);
    BuildRestartQuestion(*gc);
    BuildStorePanel(root, gc, call);
    BuildMissionCompletedPanel(root, gc);
    BuildFrameRate(root);
    BuildHelpOverlay(root);
    // Last, so its panel covers everything while the main menu builds.
    content::AddLoadingScreen(root);

    BindFarmKeys();
    return gc;
}

} // namespace farming
