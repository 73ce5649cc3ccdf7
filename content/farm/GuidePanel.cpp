#include "content/farm/GuidePanel.h"

#include "content/common/Widgets.h"

#include "game/farm/FirstRunGuide.h"
#include "game/farm/GameController.h"
#include "game/specializations/CustomColors.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

#include <algorithm>

using namespace engine;

namespace farming {

namespace {

constexpr float kHeight = 170;
// On the left: its width, the margin to the screen's edge, and its top under the frame rate.
constexpr float kLeftWidth = 540;
constexpr float kLeftEdge = 24;
constexpr float kLeftTop = -310;
// The left place needs the load bar's crop icon (240 units left of the canvas's middle at its left end)
// to stay clear of the card's right edge.
constexpr float kWideCanvas = 2 * (kLeftEdge + kLeftWidth + 16 + 240);
// Across the top middle: its widest, the margin each side on a narrow screen, and its top under the
// hitch marker.
constexpr float kMiddleWidth = 760;
constexpr float kMiddleMargin = 24;
constexpr float kMiddleTop = -460;
constexpr float kCloseSize = 60;

// Puts the card in one of its two places by the canvas's shape, when it shows and whenever the screen
// changes size.
class GuidePanelLayout : public Component {
public:
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

    void Arrange() {
        auto* rect = GetComponent<RectTransform>();
        Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) return;
        const Vector2 space = canvas->size();
        if (space.x >= kWideCanvas) {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
            rect->anchoredPosition = {kLeftEdge, kLeftTop};
            rect->sizeDelta = {kLeftWidth, kHeight};
        } else {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1};
            rect->anchoredPosition = {0, kMiddleTop};
            rect->sizeDelta = {std::min(kMiddleWidth, space.x - 2 * kMiddleMargin), kHeight};
        }
    }
};

} // namespace

void BuildGuidePanel(GameObject* root, GameController* gc) {
    Image* card = content::Backdrop(root, "guidePanel", {0, 1}, {kLeftEdge, kLeftTop}, {kLeftWidth, kHeight},
                                    content::kPanel);
    card->raycastTarget = false;
    GameObject* c = card->gameObject();
    c->AddComponent<GuidePanelLayout>();
    // A stripe of the game's orange down the left edge: a hint, not one more read-out.
    Image* stripe = UIFactory::CreateImage(c, "guideStripe", {0, 0.5f}, {0, 0}, {8, 0}, CustomColors::orange);
    auto* stripeRect = stripe->GetComponent<RectTransform>();
    stripeRect->anchorMin = {0, 0};
    stripeRect->anchorMax = {0, 1};
    stripeRect->pivot = {0, 0.5f};
    stripeRect->anchoredPosition = {10, 0};
    stripeRect->sizeDelta = {8, -36};
    stripe->raycastTarget = false;

    TextLabel* hint = UIFactory::CreateLabel(c, "guideText", "", {0.5f, 0.5f}, {0, 0}, {0, 0}, 34,
                                             Color::white(), TextAlignment::MiddleLeft);
    hint->GetComponent<RectTransform>()->Stretch(32, 14, kCloseSize + 28, 14);
    hint->bestFit = true;
    hint->minFontSize = 20;
    hint->raycastTarget = false;

    // A plain button, not the back key: the back key stays the pause key.
    Button* close = UIFactory::CreateButton(c, "guideCloseButton", "X", {1, 1},
                                            {-16 - kCloseSize * 0.5f, -16 - kCloseSize * 0.5f},
                                            {kCloseSize, kCloseSize}, content::kButtonDark);
    if (Transform* caption = close->transform()->GetChild(0))
        if (auto* label = caption->gameObject()->GetComponent<TextLabel>()) {
            label->fontSize = 30;
            label->fontStyle = FontStyle::Bold;
        }

    auto* guide = root->AddComponent<FirstRunGuide>();
    guide->gameController.Reset(gc);
    guide->panel.Reset(c);
    guide->hintText.Reset(hint);
    close->onClick.AddListener([guideH = Handle<FirstRunGuide>(guide)] {
        if (FirstRunGuide* g = guideH.get()) g->Dismiss();
    });
}

} // namespace farming
