/*
 * Saves the icon's colour and picture at start, swaps them on press and restores them on release,
 * with held_ linking a press to its release or to a disable.
 */
#include "game/frontend/ButtonColorChange.h"

#include "game/frontend/PressHooks.h"
#include "game/specializations/CustomColors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void ButtonColorChange::Start() {
    button.Reset(GetComponent<engine::Button>());
    engine::Transform* first = transform()->GetChild(0);
    buttonIcon.Reset(first ? first->gameObject()->GetComponent<engine::Image>() : nullptr);
    // Returning here skips the hook-up, so a button without an icon gets no press handlers.
    if (!button || !buttonIcon) {
        engine::Log::Error(engine::Str("Button or its label component was not found on '", name(), "'"));
        return;
    }
    normalColor = buttonIcon->color();
    HookPressAndRelease(*this);
    sprite = buttonIcon->sprite();
}

void ButtonColorChange::OnPointerDown(const engine::PointerEventData&) {
    engine::Image* icon = buttonIcon.get();
    if (!icon) return;
    icon->SetColor(CustomColors::turquise);
    icon->SetSprite(nullptr);
    held_ = true;
}

void ButtonColorChange::OnPointerUp(const engine::PointerEventData&) {
    engine::Image* icon = buttonIcon.get();
    if (!icon) return;
    icon->SetColor(normalColor);
    icon->SetSprite(sprite);
    held_ = false;
}

void ButtonColorChange::OnDisable() {
    // Without the held_ test, a disable with no press would overwrite a colour or picture given to
    // the icon since start.
    if (held_) OnPointerUp({});
}
