/*
 * Saves the caption's colour at start, changes it on press and restores it on release; held_ tells
 * a disable whether a press is still open.
 */
#include "game/frontend/ButtonTextColorChanger.h"

#include "game/frontend/PressHooks.h"
#include "game/specializations/CustomColors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void ButtonTextColorChanger::Start() {
    button.Reset(GetComponent<engine::Button>());
    label.Reset(GetComponentInChildren<engine::TextLabel>());
    if (!button || !label) {
        engine::Log::Error(engine::Str("Button or its label component was not found on '", name(), "'"));
        return;
    }
    // Read before the hooks are added, so a press cannot be taken for the normal colour.
    normalColor = label->color();
    HookPressAndRelease(*this);
}

void ButtonTextColorChanger::OnPointerDown(const engine::PointerEventData&) {
    engine::TextLabel* l = label.get();
    if (!l) return;
    l->SetColor(CustomColors::turquise);
    held_ = true;
}

void ButtonTextColorChanger::OnPointerUp(const engine::PointerEventData&) {
    engine::TextLabel* l = label.get();
    if (!l) return;
    l->SetColor(normalColor);
    held_ = false;
}

void ButtonTextColorChanger::OnDisable() {
    // OnPointerUp ignores its event, so an empty one will do, and it clears held_, so a second
    // disable does nothing.
    if (held_) OnPointerUp({});
}
