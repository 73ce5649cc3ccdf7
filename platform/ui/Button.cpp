/*
 * Turns pointer events into a press count, and that count with the interactable flag into the
 * graphic's tint. Clicks arrive as their own event and do not consult the count.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace engine {

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressCount_ = 0;
    UpdateTint();
}

void Button::UpdateTint() {
    if (Graphic* g = graphic())
        g->tint = !interactable_ ? disabledTint : (pressCount_ > 0 ? pressedTint : Color::white());
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable_) return;
    ++pressCount_;
    UpdateTint();
}

void Button::OnPointerUp(PointerEventData&) {
    // A release can follow SetInteractable(false) or OnDisable, which already cleared the count;
    // the check keeps it from going negative.
    if (pressCount_ > 0) --pressCount_;
    UpdateTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnDisable() {
    pressCount_ = 0;
    UpdateTint();
}

} // namespace engine
