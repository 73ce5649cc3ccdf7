/*
 * Builds the settings panel under a canvas: a dimmed panel carrying the controller, a card on it,
 * and one row for each entry of a local table. Each row makes a picker, takes its range from the
 * stored settings' description, and joins it to the controller in both directions: the
 * controller's field refers to the picker, and the picker's event calls the controller's apply
 * method. The controller is therefore created before the rows, and the panel is hidden once
 * everything is in place.
 */
#include "content/menu/SettingsPanel.h"

#include "content/common/Widgets.h"

#include "game/frontend/ButtonTextColorChanger.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ItemSelector.h"
#include "game/frontend/SettingsController.h"
#include "game/frontend/TextKeys.h"
#include "game/frontend/TextUpdater.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <string>
#include <string_view>

using namespace engine;
using content::Backdrop;
using content::kButtonDark;
using content::kHelpCard;
using content::Localized;
using content::LocalizedButton;

namespace menu {

namespace {

// The card, canvas units: a row per picker under the title, the close button in the top right corner.
// Within each row (from its centre): the caption left of the middle, then "<", the value, ">".
constexpr float kCardWidth = 1260, kRowStep = 110, kFirstRow = -190;
constexpr float kCaptionX = -330, kCaptionWidth = 500;
// With the arrows 100 wide, "<" spans 10 to 110, the value box 130 to 470 and ">" 490 to 590,
// which leaves gaps of 20 and stays inside the row's half width of 600. Changing one of these
// numbers means checking its neighbours.
constexpr float kPreviousX = 60, kValueX = 300, kValueWidth = 340, kNextX = 540;
constexpr Vector2 kArrowSize{100, 86};

const Color kArrow{0.12f, 0.32f, 0.18f, 0.95f};
const Color kValueBox{1, 1, 1, 0.08f};

// One line of the table that drives the panel. The two member pointers let BuildRow serve every
// setting without a branch per picker: field says which controller handle to fill, apply which
// method to run. The name is also the prefix for the row's box, value and arrow objects.
struct Row {
    const char* name; // the picker, as the controller's field
    std::string_view captionKey;
    Setting setting;
    Handle<ItemSelector> SettingsController::*field;
    void (SettingsController::*apply)();
};

Button* Arrow(GameObject* row, const std::string& name, const char* caption, float x,
              std::function<void()> onClick) {
    Button* b = UIFactory::CreateButton(row, name, caption, {0.5f, 0.5f}, {x, 0}, kArrowSize, kArrow);
    b->gameObject()->AddComponent<ButtonTextColorChanger>();
    // The caption is looked up as the button's first child; if there is no such child or it has no
    // TextLabel, the button keeps its default lettering.
    if (Transform* label = b->transform()->GetChild(0))
        if (auto* text = label->gameObject()->GetComponent<TextLabel>()) {
            text->fontSize = 48;
            text->fontStyle = FontStyle::Bold;
        }
    b->onClick.AddListener(std::move(onClick));
    return b;
}

ItemSelector* BuildRow(GameObject* card, SettingsController* controller, const Row& row, float y) {
    RectTransform* rect = UIFactory::CreateRect(card, row.name, {0.5f, 1}, {0, y}, {kCardWidth - 60, 100});
    GameObject* o = rect->gameObject();
    auto* picker = o->AddComponent<ItemSelector>();
    const SettingInfo& info = GameSettings::Info(row.setting);
    picker->minValue = info.minValue;
    picker->maxValue = info.maxValue;
    // What the scene starts with: the stored values replace it before the first frame. Shadows start
    // on, so a first launch has them (the stored value wins from then on).
    picker->value = row.setting == Setting::ShadowsOnOff ? 1 : info.defaultValue;

    content::Pinned(Localized(o, row.captionKey, {0.5f, 0.5f}, {kCaptionX, 0}, {kCaptionWidth, 80}, 40,
                              TextAlignment::MiddleLeft),
                    {0.5f, 0.5f});
    Image* box = content::Backdrop(o, std::string(row.name) + "Box", {0.5f, 0.5f}, {kValueX, 0},
                                   {kValueWidth, 86}, kValueBox);
    // Neither the box nor the number over it takes the pointer; in this row only the arrows are
    // meant to be pressed.
    box->raycastTarget = false;
    TextLabel* value =
        UIFactory::CreateLabel(o, std::string(row.name) + "Value", std::to_string(picker->value),
                               {0.5f, 0.5f}, {kValueX, 0}, {kValueWidth - 20, 80}, 40);
    value->wordWrap = false;
    value->raycastTarget = false;
    picker->text.Reset(value);

    // The arrow callbacks hold a handle, not the raw pointer, and check it at each press, so a
    // press does nothing once the handle yields null.
    Handle<ItemSelector> self(picker);
    Arrow(o, std::string(row.name) + "Previous", "<", kPreviousX, [self] {
        if (ItemSelector* p = self.get()) p->Previous();
    });
    Arrow(o, std::string(row.name) + "Next", ">", kNextX, [self] {
        if (ItemSelector* p = self.get()) p->Next();
    });

    Handle<SettingsController> owner(controller);
    // The member pointer is copied into the callback, because the row it comes from is a local of
    // BuildSettingsPanel and is gone by the time a picker changes.
    picker->hedefEvent.AddListener([owner, apply = row.apply] {
        if (SettingsController* c = owner.get()) (c->*apply)();
    });
    (controller->*row.field).Reset(picker);
    return picker;
}

} // namespace

// Takes over the close callback, which is moved into the close button.
SettingsController* BuildSettingsPanel(GameObject* canvasRoot, std::function<void()> close) {
    Image* panel = UIFactory::CreatePanel(canvasRoot, "settingsPanel", {0, 0, 0, 0.55f});
    GameObject* p = panel->gameObject();
    auto* controller = p->AddComponent<SettingsController>();

    const Row rows[] = {
        {"graphics", TextKeys::graphicsProfile, Setting::GraphicProfile, &SettingsController::graphics,
         &SettingsController::GraphicsSet},
        {"viewDistance", TextKeys::viewDistance, Setting::ViewDistance, &SettingsController::viewDistance,
         &SettingsController::ViewDistanceSet},
        {"shadowsOnOff", TextKeys::shadows, Setting::ShadowsOnOff, &SettingsController::shadowsOnOff,
         &SettingsController::ShadowsOnOff},
        {"shadowsDistance", TextKeys::shadowDistance, Setting::ShadowDistance,
         &SettingsController::shadowsDistance, &SettingsController::ShadowsDistanceSet},
        {"soundLevel", TextKeys::soundLevel, Setting::SoundLevel, &SettingsController::soundLevel,
         &SettingsController::SoundSet},
        {"fullScreen", TextKeys::fullScreen, Setting::FullScreen, &SettingsController::fullScreen,
         &SettingsController::FullScreenSet},
    };
    constexpr int kRows = sizeof(rows) / sizeof(rows[0]);
    // The height follows the table: six rows give 190 + 110 * 5 + 100 = 840. The last row is
    // centred 740 below the top edge, so its 100-high rectangle ends 50 above the card's bottom.
    const float cardHeight = -kFirstRow + kRowStep * (kRows - 1) + 100;
    Image* card = Backdrop(p, "SettingsCard", {0.5f, 0.5f}, {0, 0}, {kCardWidth, cardHeight}, kHelpCard);
    GameObject* c = card->gameObject();
    TextLabel* title = Localized(c, TextKeys::settings, {0.5f, 1}, {0, -75}, {600, 90}, 64);
    title->fontStyle = FontStyle::Bold;
    title->gameObject()->SetName("settingsTitle"); // the menu's button caption has the key's name
    // After the rename the object's name no longer matches the text key, so the updater is given
    // the key explicitly.
    title->GetComponent<TextUpdater>()->key = TextKeys::settings;
    LocalizedButton(c, "closeSettingsButton", TextKeys::close, {1, 1}, {-160, -75}, {250, 90},
                    std::move(close), kButtonDark);

    float y = kFirstRow;
    for (const Row& row : rows) {
        BuildRow(c, controller, row, y);
        y -= kRowStep;
    }
    p->SetActive(false);
    return controller;
}

} // namespace menu
