#include "content/farm/StorePanel.h"

#include "game/farm/GameController.h"
#include "game/frontend/ButtonTextColorChanger.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

using namespace engine;
using content::Backdrop;
using content::kButton;
using content::kButtonDark;
using content::kPanel;
using content::Localized;
using content::LocalizedButton;
using content::Panel;
using content::Pinned;

namespace farming {

namespace {

using Call = content::ControllerCalls<GameController>;

constexpr float kColumnWidth = 600;
constexpr float kColumnHeight = 860;
constexpr float kShortColumnHeight = 745; // the least the packed rows and the buy button need
constexpr float kHeaderHeight = 150;
constexpr float kRowWidth = 520;
constexpr float kArrow = 90;

constexpr float kMargin = 40;
constexpr float kBrowseWidth = 260, kBrowseHeight = 110;
constexpr float kCornerButton = 260; // Back and Close in the band's corners
// Narrower canvases (upright phones) stack the column under the preview instead.
constexpr float kWideCanvas = 1500;

// The share of the free space's half-size the preview's sphere may take: a sphere off the view's axis
// projects a little larger than at its centre, and the preview should not touch the panel.
constexpr float kFrameFill = 0.9f;
// Where the purchase's result goes, from the column's foot (over the delivery hint, which it replaces
// while it shows).
constexpr float kResultBottom = 4, kResultHeight = 56;

// Places the column, the browse buttons and the title by the canvas's shape, and aims the store's
// camera so the preview, as it turns on its stand, shows whole in the space the panel leaves: left of
// the column on a wide screen, above it (the camera looking down more) on an upright one.
class StoreLayout : public Component {
public:
    Handle<RectTransform> title, details, previous, next, header, result;
    Handle<GameObject> hint;
    // The column's name line, motor, design and colour rows and motor data, top to bottom.
    std::array<Handle<RectTransform>, 5> rows;
    Handle<Transform> camera;
    Handle<GameController> controller;
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

    void Arrange() {
        auto* self = GetComponent<RectTransform>();
        Canvas* canvas = self ? self->canvas() : nullptr;
        RectTransform *t = title.get(), *column = details.get(), *back = previous.get(), *forth = next.get();
        if (!canvas || !t || !column || !back || !forth) return;
        const Vector2 space = canvas->size();
        t->sizeDelta = {std::clamp(space.x - 2 * (kCornerButton + 80), 0.0f, 500.0f), 100};
        // A short canvas (21:9) packs the column's rows closer; the buy button keeps to its foot.
        const float height =
            std::clamp(space.y - kHeaderHeight - 2 * 20.0f, kShortColumnHeight, kColumnHeight);
        const bool packed = height < kColumnHeight;
        const std::array<float, 5> at = packed ? std::array<float, 5>{-45, -135, -245, -355, -487}
                                               : std::array<float, 5>{-50, -150, -275, -400, -548};
        for (size_t i = 0; i < rows.size(); ++i)
            if (RectTransform* row = rows[i].get()) row->anchoredPosition = {0, at[i]};
        // The result line rides on the name line (where the controller looks for it) but shows at the
        // column's foot, under the buy button.
        if (RectTransform* r = result.get())
            r->anchoredPosition = {0, -(height + at[0]) + kResultBottom + kResultHeight * 0.5f};
        if (GameObject* h = hint.get()) {
            const auto* label = result ? result->GetComponent<TextGraphic>() : nullptr;
            const bool free = !label || label->text().empty();
            if (h->activeSelf() != free) h->SetActive(free);
        }
        const bool wide = space.x >= kWideCanvas;
        if (wide) {
            Place(*column, {1, 1}, {-kMargin, -(kHeaderHeight + 20)}, {kColumnWidth, height});
            Place(*back, {0, 0}, {60, 70}, {kBrowseWidth, kBrowseHeight});
            Place(*forth, {0, 0}, {60 + kBrowseWidth + 20, 70}, {kBrowseWidth, kBrowseHeight});
        } else {
            Place(*column, {0.5f, 0}, {0, kMargin}, {std::min(kColumnWidth, space.x - 2 * kMargin), height});
            const float above = kMargin + height + 30;
            Place(*back, {0, 0}, {kMargin, above}, {kBrowseWidth, kBrowseHeight});
            Place(*forth, {1, 0}, {-kMargin, above}, {kBrowseWidth, kBrowseHeight});
        }
        Frame(wide);
    }

private:
    // Anchored and pivoted at the same corner or edge.
    static void Place(RectTransform& r, Vector2 corner, Vector2 position, Vector2 size) {
        r.anchorMin = r.anchorMax = r.pivot = corner;
        r.anchoredPosition = position;
        r.sizeDelta = size;
    }

    // What the preview sweeps as its stand turns: a sphere round the stand's axis holding the whole
    // preview at every angle. Worked out once for each new preview.
    Handle<GameObject> swept;
    Vector3 sphereCentre;
    float sphereRadius = 0;
    bool Sweep() {
        GameObject* preview = controller ? controller->previewObject.get() : nullptr;
        if (!preview) return false;
        if (preview == swept.get()) return sphereRadius > 0;
        swept.Reset(preview);
        sphereRadius = 0;
        const Transform* stand = preview->transform()->parent();
        if (!stand) return false;
        const Vector3 axis = stand->position();
        float reach = 0, low = 1e9f, high = -1e9f;
        for (const MeshRenderer* r : preview->GetComponentsInChildren<MeshRenderer>()) {
            const Bounds b = r->worldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                corner & 4 ? b.max().z : b.min().z};
                reach = std::max(reach, std::hypot(p.x - axis.x, p.z - axis.z));
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        }
        if (high < low) return false;
        sphereCentre = {axis.x, (low + high) * 0.5f, axis.z};
        sphereRadius = std::hypot(reach, (high - low) * 0.5f);
        return true;
    }

    // The camera keeps its heading and tilt for the shape of the screen and stands where the sphere fills
    // the free part of the screen: left of the column (wide) or above the browse buttons (upright),
    // under the header band.
    void Frame(bool wide) {
        Transform* eye = camera.get();
        const Camera* lens = eye ? eye->gameObject()->GetComponent<Camera>() : nullptr;
        const RectTransform *column = details.get(), *back = previous.get(), *band = header.get();
        if (!eye || !lens || !column || !back || !band || !Sweep()) return;
        const Quaternion turn = Quaternion::Euler(wide ? Vector3{11, 8, 0} : Vector3{23, 0, 0});
        const Rect card = column->screenRect(), buttons = back->screenRect(), top = band->screenRect();
        const Vector2 screen = GetComponent<RectTransform>()->screenRect().size();
        const float gap = 0.02f * std::min(screen.x, screen.y);
        Rect free;
        free.x = gap;
        free.width = (wide ? card.xMin() : screen.x) - 2 * gap;
        free.y = buttons.yMax() + gap;
        free.height = top.yMin() - gap - free.y;
        if (free.width <= 0 || free.height <= 0) return;
        // The free space in the view's terms: its middle and half-size as tangents of the view's angles.
        const float tanV = std::tan(lens->fieldOfView * 0.5f * Mathf::Deg2Rad), tanH = tanV * lens->aspect();
        const float hx = free.width / screen.x * tanH, hy = free.height / screen.y * tanV;
        const float half = std::min(hx, hy);
        const float distance = sphereRadius / (kFrameFill * half);
        // Where the free space is wider than the preview needs (a wide screen), the preview stands
        // towards the column, left of the screen's middle, rather than out at the screen's edge.
        float middle = free.center().x;
        if (wide) middle = std::max(middle, free.xMax() - half / tanH * screen.x * 0.5f);
        const float cx = (middle / screen.x * 2 - 1) * tanH, cy = (free.center().y / screen.y * 2 - 1) * tanV;
        eye->SetPositionAndRotation(sphereCentre - turn * Vector3{cx * distance, cy * distance, distance},
                                    turn);
    }
};

// A press-feedback button with a plain symbol for a caption (arrows need no translation).
Button* ArrowButton(GameObject* parent, std::string_view name, std::string_view symbol, Vector2 position,
                    std::function<void()> onClick) {
    Button* b =
        UIFactory::CreateButton(parent, name, symbol, {0.5f, 0.5f}, position, {kArrow, kArrow}, kButton);
    b->gameObject()->AddComponent<ButtonTextColorChanger>();
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

// A selector row: its caption above, previous and next at the ends, `middle` between them.
GameObject* SelectorRow(GameObject* card, std::string_view name, std::string_view captionKey, float y,
                        std::string_view previousName, std::function<void()> previous,
                        std::string_view nextName, std::function<void()> next) {
    GameObject* row = UIFactory::CreateRect(card, name, {0.5f, 1}, {0, y}, {kRowWidth, 120})->gameObject();
    Localized(row, captionKey, {0.5f, 1}, {0, -18}, {kRowWidth, 36}, 28)->raycastTarget = false;
    ArrowButton(row, previousName, "<", {-(kRowWidth - kArrow) * 0.5f, -15}, std::move(previous));
    ArrowButton(row, nextName, ">", {(kRowWidth - kArrow) * 0.5f, -15}, std::move(next));
    return row;
}

void BuildKindChoice(GameObject* store, GameController* gc) {
    Image* dim = UIFactory::CreatePanel(store, "storeKinds", {0, 0, 0, 0.45f});
    Image* card = Backdrop(dim->gameObject(), "storeKindsCard", {0.5f, 0.5f}, {0, -20}, {940, 440}, kPanel);
    GameObject* c = card->gameObject();
    Localized(c, TextKeys::storeChooseKind, {0.5f, 1}, {0, -80}, {860, 80}, 48);
    Handle<GameController> h(gc);
    LocalizedButton(c, "vehiclesButton", TextKeys::vehicles, {0.5f, 0}, {-210, 130}, {380, 150}, [h] {
        if (GameController* g = h.get()) g->TypeSelectorButton(true);
    });
    LocalizedButton(c, "equipmentButton", TextKeys::equipment, {0.5f, 0}, {210, 130}, {380, 150}, [h] {
        if (GameController* g = h.get()) g->TypeSelectorButton(false);
    });
}

void BuildDetails(GameObject* browsing, GameController* gc, const Call& call) {
    Image* card = Pinned(
        Backdrop(browsing, "storeDetails", {1, 0.5f}, {-40, -50}, {kColumnWidth, kColumnHeight}, kPanel),
        {1, 0.5f});
    card->raycastTarget = false;
    GameObject* c = card->gameObject();

    // 0: the name line.
    GameObject* nameLine =
        UIFactory::CreateRect(c, "storeNameLine", {0.5f, 1}, {0, -50}, {kRowWidth, 70})->gameObject();
    TextLabel* name =
        UIFactory::CreateLabel(nameLine, "storeNameText", "", {0.5f, 0.5f}, {0, 14}, {kRowWidth, 38}, 36);
    name->fontStyle = FontStyle::Bold;
    name->raycastTarget = false;
    name->wordWrap = false;
    name->bestFit = true;
    name->minFontSize = 26;
    // The purchase's result, under the buy button (StoreLayout places it): the name stays in view.
    TextLabel* result = UIFactory::CreateLabel(nameLine, "storeResultText", "", {0.5f, 0.5f}, {0, 0},
                                               {kRowWidth, kResultHeight}, 28);
    result->fontStyle = FontStyle::Bold;
    result->raycastTarget = false;
    result->bestFit = true;
    result->minFontSize = 18;
    // The price, under the name (the store writes it, red while the balance cannot pay it).
    TextLabel* price =
        UIFactory::CreateLabel(nameLine, "storePriceText", "", {0.5f, 0.5f}, {0, -18}, {kRowWidth, 24}, 22);
    price->fontStyle = FontStyle::Bold;
    price->raycastTarget = false;
    price->wordWrap = false;
    price->bestFit = true;
    price->minFontSize = 14;

    // 1 ... 3: motor, design and colour.
    GameObject* motor = SelectorRow(c, "motorSelector", TextKeys::motor, -150, "motorPreviousButton",
                                    call(&GameController::TractorMotorPrevious), "motorNextButton",
                                    call(&GameController::TractorMotorNext));
    gc->motorInfoText.Reset(
        UIFactory::CreateLabel(motor, "motorInfoText", "", {0.5f, 0.5f}, {0, -15}, {320, 70}, 36));
    GameObject* design = SelectorRow(c, "designSelector", TextKeys::design, -275, "designPreviousButton",
                                     call(&GameController::DesignPrevious), "designNextButton",
                                     call(&GameController::DesignNext));
    gc->designInfoText.Reset(
        UIFactory::CreateLabel(design, "designInfoText", "", {0.5f, 0.5f}, {0, -15}, {320, 70}, 34));
    GameObject* colour = SelectorRow(c, "colorSelector", TextKeys::colour, -400, "colorPreviousButton",
                                     call(&GameController::ColorPrevious), "colorNextButton",
                                     call(&GameController::ColorNext));
    Image* swatchFrame = UIFactory::CreateImage(colour, "colorSwatchFrame", {0.5f, 0.5f}, {0, -15}, {170, 74},
                                                {0.9f, 0.9f, 0.9f, 1});
    swatchFrame->raycastTarget = false;
    Image* swatch = UIFactory::CreateImage(swatchFrame->gameObject(), "colorConfigIcon", {0.5f, 0.5f}, {0, 0},
                                           {158, 62}, Color::white());
    swatch->raycastTarget = false;
    gc->colorConfigIcon.Reset(swatch);

    // 4: the motor data, the values at children 3 and 4.
    GameObject* data =
        UIFactory::CreateRect(c, "motorData", {0.5f, 1}, {0, -548}, {kRowWidth, 140})->gameObject();
    Localized(data, TextKeys::motorData, {0.5f, 1}, {0, -20}, {kRowWidth, 40}, 30);
    Pinned(Localized(data, TextKeys::power, {0, 0.5f}, {0, 0}, {220, 50}, 34, TextAlignment::MiddleLeft),
           {0, 0.5f});
    Pinned(Localized(data, TextKeys::topSpeed, {0, 0.5f}, {0, -50}, {220, 50}, 34, TextAlignment::MiddleLeft),
           {0, 0.5f});
    Pinned(UIFactory::CreateLabel(data, "motorPower", "", {1, 0.5f}, {-130, 0}, {160, 50}, 38, Color::white(),
                                  TextAlignment::MiddleRight),
           {1, 0.5f})
        ->fontStyle = FontStyle::Bold;
    Pinned(UIFactory::CreateLabel(data, "motorTopSpeed", "", {1, 0.5f}, {-130, -50}, {160, 50}, 38,
                                  Color::white(), TextAlignment::MiddleRight),
           {1, 0.5f})
        ->fontStyle = FontStyle::Bold;
    Pinned(Localized(data, TextKeys::horsepower, {1, 0.5f}, {0, 0}, {120, 50}, 30, TextAlignment::MiddleLeft),
           {1, 0.5f});
    Pinned(Localized(data, TextKeys::kilometresPerHour, {1, 0.5f}, {0, -50}, {120, 50}, 30,
                     TextAlignment::MiddleLeft),
           {1, 0.5f});

    // 5: buy. The controller writes its caption.
    Button* select = UIFactory::CreateButton(c, "selectButton", TextKeys::select, {0.5f, 0}, {0, 118},
                                             {kRowWidth, 110}, {0.75f, 0.45f, 0.05f, 0.95f});
    if (Transform* caption = select->transform()->GetChild(0)) {
        caption->gameObject()->SetName("selectButtonText");
        if (auto* label = caption->gameObject()->GetComponent<TextLabel>()) {
            label->fontSize = 48;
            label->fontStyle = FontStyle::Bold;
            gc->selectButtonText.Reset(label);
        }
    }
    select->gameObject()->AddComponent<ButtonTextColorChanger>();
    select->onClick.AddListener(call(&GameController::SelectButton));

    // 6: where it goes.
    TextLabel* hint = Localized(c, TextKeys::buyHint, {0.5f, 0}, {0, 34}, {kRowWidth, 40}, 24);
    hint->raycastTarget = false;
    hint->bestFit = true;
    hint->minFontSize = 18;
}

void BuildBrowsing(GameObject* store, GameController* gc, const Call& call) {
    GameObject* browsing = Panel(store, "storeBrowsing");
    BuildDetails(browsing, gc, call);
    Pinned(LocalizedButton(browsing, "previousButton", TextKeys::previous, {0, 0}, {60, 70}, {260, 110},
                           call(&GameController::PreviousSelect)),
           {0, 0});
    Pinned(LocalizedButton(browsing, "nextButton", TextKeys::next, {0, 0}, {340, 70}, {260, 110},
                           call(&GameController::NextSelect)),
           {0, 0});
    // Back to the kind choice: the next choice replaces the preview.
    Handle<GameObject> kinds(store->GetChild(1) ? store->GetChild(1)->gameObject() : nullptr);
    Handle<GameObject> self(browsing);
    Pinned(LocalizedButton(
               browsing, "storeKindsButton", TextKeys::back, {0, 1}, {60, -25}, {260, 100},
               [kinds, self] {
                   if (GameObject* k = kinds.get()) k->SetActive(true);
                   if (GameObject* s = self.get()) s->SetActive(false);
               },
               kButtonDark),
           {0, 1});
    browsing->SetActive(false);
}

} // namespace

void BuildStorePanel(GameObject* root, GameController* gc, const Call& call) {
    // See-through: the store's view of the stand shows behind it. Its image still takes every touch,
    // so nothing of the HUD beneath answers while the store is open.
    Image* panel = UIFactory::CreatePanel(root, "storeMenu", {0, 0, 0, 0});
    GameObject* store = panel->gameObject();
    gc->storeMenu.Reset(store);

    // A band across the top, over the HUD's corner controls that cannot be used from the store.
    GameObject* header = Panel(store, "storeHeader");
    // Opaque: the HUD's pause button (and a mission's goal line) would read through anything less.
    Image* band = UIFactory::CreateImage(header, "storeTitleBand", {0.5f, 1}, {0, -kHeaderHeight * 0.5f},
                                         {0, kHeaderHeight}, {0.03f, 0.05f, 0.05f, 1});
    auto* bandRect = band->GetComponent<RectTransform>();
    bandRect->anchorMin = {0, 1};
    bandRect->anchorMax = {1, 1};
    band->raycastTarget = false;
    TextLabel* title = Localized(band->gameObject(), TextKeys::store, {0.5f, 0.5f}, {0, 0}, {500, 100}, 60);
    title->fontStyle = FontStyle::Bold;

    BuildKindChoice(store, gc);
    BuildBrowsing(store, gc, call);

    auto* layout = store->AddComponent<StoreLayout>();
    layout->title.Reset(title->GetComponent<RectTransform>());
    auto rectOf = [store](std::string_view path) -> RectTransform* {
        Transform* t = store->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
    };
    layout->details.Reset(rectOf("storeBrowsing/storeDetails"));
    layout->previous.Reset(rectOf("storeBrowsing/previousButton"));
    layout->next.Reset(rectOf("storeBrowsing/nextButton"));
    const char* const rows[] = {"storeNameLine", "motorSelector", "designSelector", "colorSelector",
                                "motorData"};
    for (size_t i = 0; i < layout->rows.size(); ++i)
        layout->rows[i].Reset(rectOf(std::string("storeBrowsing/storeDetails/") + rows[i]));
    layout->header.Reset(band->GetComponent<RectTransform>());
    layout->result.Reset(rectOf("storeBrowsing/storeDetails/storeNameLine/storeResultText"));
    if (Transform* hint =
            store->transform()->Find("storeBrowsing/storeDetails/" + std::string(TextKeys::buyHint)))
        layout->hint.Reset(hint->gameObject());
    layout->controller.Reset(gc);
    if (GameObject* area = gc->vehicleSpawnArea.get())
        if (Transform* eye = area->transform()->Find("StoreCamera")) layout->camera.Reset(eye);
    LocalizedButton(store, "closeStoreButton", TextKeys::close, {1, 1}, {-170, -80}, {260, 100},
                    call(&GameController::CloseStore), kButtonDark);
    store->SetActive(false);
}

void BuildStoreButton(GameObject* walkingPanel, const Call& call) {
    LocalizedButton(walkingPanel, "storeButton", TextKeys::store, {1, 1}, {-230, -200}, {380, 100},
                    call(&GameController::OpenStore), kButtonDark);
}

} // namespace farming
