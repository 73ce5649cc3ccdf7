/*
 * Builds the restart question as a hidden panel under the controller's object and wires it up.
 * RestartConfirmation, on that same object, holds the panel; both buttons call into it, and the
 * back key's router gets the panel too when there is one.
 */
#include "content/farm/RestartPanel.h"

#include "content/common/Widgets.h"

#include "game/farm/BackKeyRouter.h"
#include "game/farm/GameController.h"
#include "game/farm/RestartConfirmation.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace engine;

namespace farming {

namespace {

// Used for both the backdrop and the fitter's preferred size, so the two agree.
constexpr Vector2 kCardSize{1000, 420};

} // namespace

void BuildRestartQuestion(GameController& gc) {
    GameObject* root = gc.gameObject();
    Image* dim = UIFactory::CreatePanel(root, "restartQuestion", {0, 0, 0, 0.55f});
    GameObject* panel = dim->gameObject();

    Image* card =
        content::Backdrop(panel, "restartCard", {0.5f, 0.5f}, {0, 0}, kCardSize, content::kHelpCard);
    auto* fit = card->gameObject()->AddComponent<content::FitToCanvas>();
    fit->preferred = kCardSize;
    fit->margin = {60, 60};
    TextLabel* text =
        content::Localized(card->gameObject(), TextKeys::restartQuestion, {0.5f, 1}, {0, -120}, {0, 160}, 44);
    // As wide as the card, less a margin each side, two lines where the language needs them.
    auto* rect = text->GetComponent<RectTransform>();
    // Anchored across the card's top edge, the width is relative: 1000 - 100 = 900. The height
    // stays absolute, as both anchors share the same y.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {-100, 160};
    text->raycastTarget = false;

    // Sits on the root, not on the panel, so that hiding the panel does not switch it off as well.
    auto* restart = root->AddComponent<RestartConfirmation>();
    restart->question.Reset(panel);
    // The buttons capture this handle by value and check it at each press, so a press does nothing
    // once the component is gone.
    Handle<RestartConfirmation> h(restart);
    content::LocalizedButton(
        card->gameObject(), "restartConfirmButton", TextKeys::restart, {0.5f, 0}, {-230, 100}, {380, 110},
        [h] {
            if (RestartConfirmation* r = h.get()) r->Confirm();
        },
        content::kGetInOut);
    content::LocalizedButton(
        card->gameObject(), "restartCancelButton", TextKeys::cancel, {0.5f, 0}, {230, 100}, {380, 110},
        [h] {
            if (RestartConfirmation* r = h.get()) r->Cancel();
        },
        content::kButtonDark);
    // The router must already be on the root here, or the back key is not told of this panel.
    if (BackKeyRouter* backKey = root->GetComponent<BackKeyRouter>())
        backKey->closesFirst.emplace_back(panel);
    panel->SetActive(false);
}

} // namespace farming
