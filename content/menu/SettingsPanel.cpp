/*
 * Builds the settings window and keeps it arranged for the width of the canvas. BuildSettingsPanel
 * walks a table of rows; BuildRow turns each entry into a picker with a caption, a value box and
 * two arrows, and stores the picker in the controller field the entry names. An arrow click steps
 * the picker, and the picker's event calls the controller method from the same entry. The
 * rectangles of each row go to SettingsLayout, which recomputes card, title and rows together. The
 * panel is hidden once everything is wired.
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
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;
using content::Backdrop;
using content::kButtonDark;
using content::kHelpCard;
using content::Localized;
using content::LocalizedButton;

namespace menu {

namespace {

// The card, canvas units: a row per picker under the title, the close button in the top right corner.
// Within each row (from its centre): the caption left of the middle, then "<", the value, ">". Where the
// canvas is narrower than the card (an upright screen), the card narrows and each row stacks its
// caption over its picker (SettingsLayout).
constexpr float kCardWidth = 1260, kRowStep = 110, kFirstRow = -190;
// Spans -580 to -80, which leaves 90 units before the previous arrow's left edge at 10.
constexpr float kCaptionX = -330, kCaptionWidth = 500;
// With 100-wide arrows the picker runs 10 to 110, 130 to 470 and 490 to 590: gaps of 20, ending
// just inside the row's half width of 600.
constexpr float kPreviousX = 60, kValueX = 300, kValueWidth = 340, kNextX = 540;
constexpr Vector2 kArrowSize{100, 86};
constexpr float kMargin = 40;                                   // to the screen's edges
constexpr float kCloseRight = 160;                              // the close button's centre, from the right
// A stacked row is 160 high, so the first one's top is at -135, just under the close button's
// bottom edge at -120.
constexpr float kStackedRowStep = 170, kStackedFirstRow = -215; // rows with the caption above
// The caption covers 15 to 75 and the arrows -73 to 13 around the row's centre, so the two don't
// touch and both stay within its 80 either way.
constexpr float kStackedCaptionY = 45, kStackedPickerY = -30;
// Half the value box, a gap of 20 and half an arrow: 170 + 20 + 50 = 240.
constexpr float kStackedArrowX = kValueWidth * 0.5f + 20 + kArrowSize.x * 0.5f;

// One picker's row and its parts, as the layout moves them.
struct RowParts {
    Handle<RectTransform> row, caption, box, value, previous, next;
};

// Lays the card out by the canvas's width, whenever the panel shows and the screen changes size.
class SettingsLayout : public Component {
public:
    Handle<RectTransform> card, title;
    // Top to bottom; a row's index alone decides its height on the card.
    std::vector<RowParts> rows;
    void OnEnable() override { Arrange(); }
    // There is no test for a changed size: the same canvas width gives the same numbers, so
    // repeating the work changes nothing.
    void LateUpdate() override { Arrange(); }

    // Everything is computed afresh from the canvas width and the row count, never from the
    // previous layout, so it can switch between the two forms in either direction. Without a card
    // or a canvas it leaves everything as it was.
    void Arrange() {
        RectTransform* c = card.get();
        Canvas* canvas = c ? c->canvas() : nullptr;
        if (!canvas) return;
        // The wide form needs a canvas of at least 1340. At 1080 the room is 1000, so the card
        // becomes 1000 wide and the rows stack.
        const float room = canvas->size().x - 2 * kMargin;
        const bool wide = room >= kCardWidth;
        const float width = wide ? kCardWidth : room;
        const float count = static_cast<float>(rows.size());
        // The distance to the first row, the steps between rows and a margin under the last
        // centre. Six rows give 190 + 550 + 100 = 840 wide, or 215 + 850 + 115 = 1180 stacked.
        const float height = wide ? -kFirstRow + kRowStep * (count - 1) + 100
                                  : -kStackedFirstRow + kStackedRowStep * (count - 1) + 115;
        c->sizeDelta = {width, height};
        // The title keeps between the close button and its mirror image on the left.
        if (RectTransform* t = title.get())
            t->sizeDelta = {std::min(600.0f, width - 2 * (kCloseRight + 140)), 90};
        for (size_t i = 0; i < rows.size(); ++i) {
            const RowParts& r = rows[i];
            RectTransform *row = r.row.get(), *caption = r.caption.get(), *box = r.box.get(),
                          *value = r.value.get(), *previous = r.previous.get(), *next = r.next.get();
            // A row missing any part is left alone; the others keep their places, since position
            // follows the index.
            if (!row || !caption || !box || !value || !previous || !next) continue;
            const float at = static_cast<float>(i);
            if (wide) {
                row->anchoredPosition = {0, kFirstRow - kRowStep * at};
                row->sizeDelta = {kCardWidth - 60, 100};
                caption->anchoredPosition = {kCaptionX, 0};
                caption->sizeDelta = {kCaptionWidth, 80};
                box->anchoredPosition = value->anchoredPosition = {kValueX, 0};
                previous->anchoredPosition = {kPreviousX, 0};
                next->anchoredPosition = {kNextX, 0};
            } else {
                row->anchoredPosition = {0, kStackedFirstRow - kStackedRowStep * at};
                row->sizeDelta = {width - 60, kStackedRowStep - 10};
                caption->anchoredPosition = {0, kStackedCaptionY};
                caption->sizeDelta = {width - 100, 60};
                box->anchoredPosition = value->anchoredPosition = {0, kStackedPickerY};
                previous->anchoredPosition = {-kStackedArrowX, kStackedPickerY};
                next->anchoredPosition = {kStackedArrowX, kStackedPickerY};
            }
            if (auto* label = caption->GetComponent<TextGraphic>())
                label->alignment = wide ? TextAlignment::MiddleLeft : TextAlignment::MiddleCenter;
        }
    }
};

const Color kArrow{0.12f, 0.32f, 0.18f, 0.95f};
const Color kValueBox{1, 1, 1, 0.08f};

// One line of the settings table. The member pointers let BuildRow serve every setting with the
// same code: field says where the picker is stored, apply what runs when its event fires. The name
// also prefixes the names of the row's child objects.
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
    if (Transform* label = b->transform()->GetChild(0))
        if (auto* text = label->gameObject()->GetComponent<TextLabel>()) {
            text->fontSize = 48;
            text->fontStyle = FontStyle::Bold;
        }
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// Builds the row with the wide positions; SettingsLayout moves the parts afterwards through the
// returned handles. The y is measured from the card's top edge, so it is negative.
RowParts BuildRow(GameObject* card, SettingsController* controller, const Row& row, float y) {
    RectTransform* rect = UIFactory::CreateRect(card, row.name, {0.5f, 1}, {0, y}, {kCardWidth - 60, 100});
    GameObject* o = rect->gameObject();
    auto* picker = o->AddComponent<ItemSelector>();
    const SettingInfo& info = GameSettings::Info(row.setting);
    picker->minValue = info.minValue;
    picker->maxValue = info.maxValue;
    // What the scene starts with: the stored values replace it before the first frame. Shadows start
    // on, so a first launch has them (the stored value wins from then on).
    picker->value = row.setting == Setting::ShadowsOnOff ? 1 : info.defaultValue;

    TextLabel* caption = Localized(o, row.captionKey, {0.5f, 0.5f}, {kCaptionX, 0}, {kCaptionWidth, 80}, 40,
                                   TextAlignment::MiddleLeft);
    // A long caption (Turkish ones run longer) takes a smaller size rather than running into the arrow.
    caption->bestFit = true;
    caption->minFontSize = 28;
    Image* box = content::Backdrop(o, std::string(row.name) + "Box", {0.5f, 0.5f}, {kValueX, 0},
                                   {kValueWidth, 86}, kValueBox);
    box->raycastTarget = false;
    // Created after the box so that it draws over it, and after picker->value is set, because the
    // first text is taken from there.
    TextLabel* value =
        UIFactory::CreateLabel(o, std::string(row.name) + "Value", std::to_string(picker->value),
                               {0.5f, 0.5f}, {kValueX, 0}, {kValueWidth - 20, 80}, 40);
    value->wordWrap = false;
    value->raycastTarget = false;
    picker->text.Reset(value);

    // The click handlers hold a handle, not the raw pointer, so a click does nothing once the
    // picker is gone.
    Handle<ItemSelector> self(picker);
    Button* previous = Arrow(o, std::string(row.name) + "Previous", "<", kPreviousX, [self] {
        if (ItemSelector* p = self.get()) p->Previous();
    });
    Button* next = Arrow(o, std::string(row.name) + "Next", ">", kNextX, [self] {
        if (ItemSelector* p = self.get()) p->Next();
    });

    Handle<SettingsController> owner(controller);
    // Copies the member pointer out of the row, because the table is local to BuildSettingsPanel
    // and is gone by the time the event fires.
    picker->hedefEvent.AddListener([owner, apply = row.apply] {
        if (SettingsController* c = owner.get()) (c->*apply)();
    });
    (controller->*row.field).Reset(picker);
    auto rectOf = [](Component* c) { return Handle<RectTransform>(c->GetComponent<RectTransform>()); };
    // The order must match RowParts: all six have the same type, so a swapped pair would still
    // compile and the layout would move the wrong part.
    return {Handle<RectTransform>(rect),
            rectOf(caption),
            rectOf(box),
            rectOf(value),
            rectOf(previous),
            rectOf(next)};
}

} // namespace

// The controller sits on the panel object itself, so the caller can reach the panel through the
// returned pointer. The close callback is moved into the close button.
SettingsController* BuildSettingsPanel(GameObject* canvasRoot, std::function<void()> close) {
    Image* panel = UIFactory::CreatePanel(canvasRoot, "settingsPanel", {0, 0, 0, 0.55f});
    GameObject* p = panel->gameObject();
    auto* controller = p->AddComponent<SettingsController>();

    // Array order is the order on the card, and the row count, card height and layout all follow
    // from it.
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
    // The same sum as the wide form in SettingsLayout::Arrange, which later overwrites it; change
    // both together.
    const float cardHeight = -kFirstRow + kRowStep * (kRows - 1) + 100;
    Image* card = Backdrop(p, "SettingsCard", {0.5f, 0.5f}, {0, 0}, {kCardWidth, cardHeight}, kHelpCard);
    GameObject* c = card->gameObject();
    TextLabel* title = Localized(c, TextKeys::settings, {0.5f, 1}, {0, -75}, {600, 90}, 64);
    title->fontStyle = FontStyle::Bold;
    title->gameObject()->SetName("settingsTitle"); // the menu's button caption has the key's name
    title->GetComponent<TextUpdater>()->key = TextKeys::settings;
    title->bestFit = true;
    title->minFontSize = 40;
    LocalizedButton(c, "closeSettingsButton", TextKeys::close, {1, 1}, {-kCloseRight, -75}, {250, 90},
                    std::move(close), kButtonDark);

    auto* layout = p->AddComponent<SettingsLayout>();
    layout->card.Reset(card->GetComponent<RectTransform>());
    layout->title.Reset(title->GetComponent<RectTransform>());
    float y = kFirstRow;
    // The centres run from -190 down to -740 in steps of 110.
    for (const Row& row : rows) {
        layout->rows.push_back(BuildRow(c, controller, row, y));
        y -= kRowStep;
    }
    // Hidden last, when the pickers and the layout already have all their references.
    p->SetActive(false);
    return controller;
}

} // namespace menu
